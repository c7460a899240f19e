#pragma once
// The world as last drawn, kept in a texture while it stands still: a frame that changes only the
// panels over it (or nothing) shows the world with one copy instead of drawing it again.
#include "engine/gl/TextureCache.h"

namespace eng::gl {

class ScreenCopy {
public:
    ScreenCopy() = default;
    ~ScreenCopy();
    ScreenCopy(const ScreenCopy&) = delete;
    ScreenCopy& operator=(const ScreenCopy&) = delete;

    // Copies what the bound framebuffer shows now; false (and empty) when the driver cannot.
    bool Capture(int width, int height);
    // Rows bottom first, as GL reads them.
    const Texture& texture() const { return texture_; }

private:
    Texture texture_;
    bool broken_ = false;
};

}  // namespace eng::gl
