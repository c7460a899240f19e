/*
 * Keeps a screen-sized texture with a framebuffer around it, and a grid of 32-pixel tiles noting
 * where something was drawn. Open or Reopen makes it the GL target and forgets the tiles; Touch or
 * CopyTiles then marks them, and Close returns to the screen and turns the marks into runs. Only
 * what was marked between those calls ends up in the runs, whatever pixels the texture holds.
 */
#include "engine/gl/PanelLayer.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

PanelLayer::~PanelLayer() { Release(); }

// Zeroed names make the next Open build afresh and Reopen refuse.
void PanelLayer::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
}

bool PanelLayer::Open(int width, int height) {
    if (broken_ || width <= 0 || height <= 0) return false;
    if (!fbo_ || width_ != width || height_ != height) {
        Release();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // OpenGL ES 2 samples a texture whose sides are not powers of two only with clamped edges
        // and no mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width_ = width;
        height_ = height;
        if (!complete) {
            Release();
            broken_ = true;  // the driver has no such target: the panels are drawn directly
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Rounded up so a partial tile at the edge counts: 1080 pixels give 1111 / 32 = 34 rows.
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    tiles_.assign(static_cast<size_t>(tilesX_ * tilesY_), false);
    return true;
}

bool PanelLayer::Reopen(int width, int height, int x0, int y0, int x1, int y1) {
    if (broken_ || !fbo_ || width != width_ || height != height_) return false;
    x0 = std::clamp(x0, 0, width_);
    // Held at x0 or above, so a reversed box becomes empty instead of giving glScissor a negative
    // size.
    x1 = std::clamp(x1, x0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, y0, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    glEnable(GL_SCISSOR_TEST);
    // With a height of 1080, a box from y 100 to 300 starts at row 780 and is 200 tall.
    glScissor(x0, height_ - y1, x1 - x0, y1 - y0);  // GL counts rows from the bottom
    scissored_ = true;
    if (x1 > x0 && y1 > y0) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Pixels outside the box survive but their marks do not: they must be touched again too, or
    // Close leaves them out.
    tiles_.assign(static_cast<size_t>(tilesX_ * tilesY_), false);
    return true;
}

void PanelLayer::Unclip() {
    if (scissored_) glDisable(GL_SCISSOR_TEST);
    scissored_ = false;
}

void PanelLayer::CopyTiles(const PanelLayer& other) {
    if (other.tilesX_ == tilesX_ && other.tilesY_ == tilesY_) tiles_ = other.tiles_;
}

void PanelLayer::Touch(float x, float y, float w, float h) {
    // One pixel of margin on each side: x 32, w 32 spans 31 to 65 and marks tiles 0 to 2. The
    // clamps drop what lies off screen.
    const int x0 = std::max(0, static_cast<int>(std::floor(x - 1)) / kTile);
    const int y0 = std::max(0, static_cast<int>(std::floor(y - 1)) / kTile);
    const int x1 = std::min(tilesX_ - 1, static_cast<int>(std::ceil(x + w + 1)) / kTile);
    const int y1 = std::min(tilesY_ - 1, static_cast<int>(std::ceil(y + h + 1)) / kTile);
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx) tiles_[static_cast<size_t>(ty * tilesX_ + tx)] = true;
}

void PanelLayer::Close(bool opaque) {
    // The scissor is context state and would go on cutting what is drawn to the screen.
    if (scissored_) glDisable(GL_SCISSOR_TEST);
    scissored_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    opaque_ = opaque;
    runs_.clear();
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int ty = 0; ty < tilesY_; ++ty)
        for (int tx = 0; tx < tilesX_;) {
            if (!tiles_[static_cast<size_t>(ty * tilesX_ + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tilesX_ && tiles_[static_cast<size_t>(ty * tilesX_ + end)]) ++end;
            const float x0 = static_cast<float>(tx * kTile), x1 = std::min(w, static_cast<float>(end * kTile));
            const float y0 = static_cast<float>(ty * kTile), y1 = std::min(h, static_cast<float>((ty + 1) * kTile));
            // At height 1080 the last row runs from 1056 to 1080, not 1088, so v1 ends at exactly
            // 0.
            runs_.push_back({x0, y0, x1, y1, x0 / w, 1 - y0 / h, x1 / w, 1 - y1 / h});
            tx = end;
        }
}

}  // namespace eng::gl
