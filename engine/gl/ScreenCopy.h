#pragma once
// The world as last drawn, kept in a texture while it stands still: a frame that changes only the
// panels over it (or nothing) shows the world with one copy instead of drawing it again.
#include <cstdint>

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
    void Drop() { valid_ = false; }
    // Holds a picture of a screen this size.
    bool Holds(int width, int height) const { return valid_ && texture_.width == width && texture_.height == height; }
    // Rows bottom first, as GL reads them.
    const Texture& texture() const { return texture_; }
    // Changes with every capture: the same texture holding another picture.
    uint32_t generation() const { return generation_; }

private:
    Texture texture_;
    bool valid_ = false, broken_ = false;
    uint32_t generation_ = 0;
};

}  // namespace eng::gl
