#pragma once
// The panels drawn once into a texture of the screen's size, for the frames that show the same
// panels again: only the tiles something touched are drawn back, so a still menu costs a few
// copies of its parts instead of every rectangle, text and blend.
#include <vector>

#include "engine/gl/Gl.h"

namespace eng::gl {

class PanelLayer {
public:
    struct Run {
        float x0, y0, x1, y1;  // screen pixels, origin top left
        float u0, v0, u1, v1;  // in the layer's texture, rows bottom first
    };

    PanelLayer() = default;
    ~PanelLayer();
    PanelLayer(const PanelLayer&) = delete;
    PanelLayer& operator=(const PanelLayer&) = delete;

    // Makes the layer the target, cleared, for a screen this size; false (for good) when the driver
    // has no such target.
    bool Open(int width, int height);
    // Makes the layer the target again, cleared only within this box (screen pixels, ends
    // excluded) and drawn only there, its tiles to be touched afresh; false when it holds nothing
    // for a screen this size.
    bool Reopen(int width, int height, int x0, int y0, int x1, int y1);
    // After Reopen: drawn everywhere again, over what the layer holds.
    void Unclip();
    // Takes which tiles the other layer (of the same size) has drawn, as it is drawn into this one.
    void CopyTiles(const PanelLayer& other);
    // A rectangle drawn into the layer, in screen pixels.
    void Touch(float x, float y, float w, float h);
    // Back to the screen. Opaque: the layer's first rectangle covers it all, so it needs no blending.
    void Close(bool opaque);

    // The touched tiles, one run per row of neighbours.
    const std::vector<Run>& runs() const { return runs_; }
    GLuint texture() const { return texture_; }
    bool opaque() const { return opaque_; }

private:
    static constexpr int kTile = 32;
    void Release();

    GLuint fbo_ = 0, texture_ = 0;
    int width_ = 0, height_ = 0;
    bool broken_ = false, opaque_ = false, scissored_ = false;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<bool> tiles_;
    std::vector<Run> runs_;
};

}  // namespace eng::gl
