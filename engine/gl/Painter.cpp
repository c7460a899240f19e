#include "engine/gl/Painter.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

void Painter::Begin(int screenWidth, int screenHeight) {
    ortho_ = Mat4::ScreenOrtho(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    shader_.SetLit(false);
    shader_.SetModel(Mat4{});
    screenHeight_ = screenHeight;
    clips_.clear();
    glDisable(GL_SCISSOR_TEST);
}

void Painter::PushClip(float x, float y, float w, float h) {
    Box b{x, y, x + std::max(w, 0.0f), y + std::max(h, 0.0f)};
    if (!clips_.empty()) {
        const Box& outer = clips_.back();
        b = {std::max(b.x0, outer.x0), std::max(b.y0, outer.y0), std::min(b.x1, outer.x1), std::min(b.y1, outer.y1)};
    }
    clips_.push_back(b);
    ApplyClip();
}

void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ApplyClip() const {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Box& b = clips_.back();
    // GL counts rows from the bottom.
    const auto left = static_cast<GLint>(std::floor(b.x0)), bottom = static_cast<GLint>(std::floor(screenHeight_ - b.y1));
    const auto width = static_cast<GLsizei>(std::max(0.0f, std::ceil(b.x1) - std::floor(b.x0)));
    const auto height = static_cast<GLsizei>(std::max(0.0f, std::ceil(b.y1) - std::floor(b.y0)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, width, height);
}

void Painter::Rect(float x, float y, float w, float h, Color color, GLuint texture, float u, float v) {
    if (w <= 0 || h <= 0 || color.a <= 0) return;
    shader_.SetMvp(ortho_ * Mat4::Rect(x, y, w, h));
    shader_.SetColor(color);
    shader_.SetTexture(texture);
    shader_.SetUvScale(u, v);
    meshes_.square().Draw(shader_.position(), shader_.normal(), shader_.uv());
    shader_.SetUvScale(1, 1);
}

bool Painter::Text(const std::string& utf8, float x, float y, float w, float h, float pixelSize, Color color, bool bold,
                   TextAlign align, TextVAlign valign, bool wrap) {
    if (utf8.empty() || color.a <= 0) return true;
    const int size = static_cast<int>(std::lround(pixelSize));
    const Texture& t = text_.Get(utf8, size, bold, wrap ? static_cast<int>(w) : 0);
    if (!t.id) {
        if (!text_.Available()) {
            // No font: a faint box where the text would be, so layouts stay readable.
            const float bw = std::fmin(w, pixelSize * 0.6f * static_cast<float>(utf8.size()) / 2);
            const float bh = std::fmin(h, pixelSize);
            Rect(x + (w - bw) / 2, y + (h - bh) / 2, bw, bh, {color.r, color.g, color.b, color.a * 0.35f});
        }
        return text_.Available();
    }
    const auto tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    const float tx = align == TextAlign::Left ? x : align == TextAlign::Right ? x + w - tw : x + (w - tw) / 2;
    const float ty = valign == TextVAlign::Top ? y : valign == TextVAlign::Bottom ? y + h - th : y + (h - th) / 2;
    Rect(std::round(tx), std::round(ty), tw, th, color, t.id);
    return true;
}

}  // namespace eng::gl
