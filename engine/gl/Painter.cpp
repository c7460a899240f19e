/*
 * Records screen rectangles, images and text during a frame, then draws them in few GL calls
 * without changing their order. Begin sets the screen size and empties the record; the drawing
 * methods append commands, and Flush draws those that can be seen. It draws them directly or goes
 * through one of two kept layers, which it can build, patch or simply show again. commands_ is in
 * painting order, later over earlier, and the visible list points into it, so it has to stay
 * unchanged until drawing ends.
 */
#include "engine/gl/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/gl/TextBands.h"

namespace eng::gl {

namespace {
// Quads per draw at most: 16-bit indices.
constexpr size_t kMaxQuads = 16000;

bool Contains(float ox, float oy, float ow, float oh, float x, float y, float w, float h) {
    return x >= ox && y >= oy && x + w <= ox + ow && y + h <= oy + oh;
}
}  // namespace

Painter::Painter(const Shaders& shaders, TextCache& text) : shaders_(shaders), text_(text) {
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
}

Painter::~Painter() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

// Clips are emptied too, so a PushClip left without its PopClip can't trim the next frame.
void Painter::Begin(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    commands_.clear();
    clips_.clear();
    backdrops_ = 0;
}

void Painter::Rect(float x, float y, float w, float h, Color color, const Texture* texture, float u, float v) {
    if (w <= 0 || h <= 0 || color.a <= 0) return;
    const GLuint id = texture ? texture->id : 0;
    // opaque promises that nothing shows through: it lets Shown drop what lies beneath and
    // DrawList turn blending off.
    const bool opaque = color.a >= 1 && (!id || texture->opaque);
    Add({x, y, w, h, color, id, opaque, 0, 0, u, v});
}

void Painter::Quad(float x, float y, float w, float h, Color color, const Texture& texture, float u0, float v0,
                   float u1, float v1) {
    if (w <= 0 || h <= 0 || color.a <= 0) return;
    Add({x, y, w, h, color, texture.id, color.a >= 1 && (!texture.id || texture.opaque), u0, v0, u1, v1});
}

void Painter::Backdrop(const Texture& texture) {
    if (!texture.id) return;
    // v runs from 1 at the top to 0 at the bottom, turning over an image whose first row is its
    // lowest, as rendered GL textures have it. The clip stack isn't applied.
    const Command c{0, 0, static_cast<float>(width_), static_cast<float>(height_), {1, 1, 1, 1}, texture.id, true, 0, 1,
                    1, 0};
    // Goes under everything recorded so far, even an earlier backdrop. This moves later indices up
    // by one, which backdrops_ makes up for in PatchLayer.
    commands_.insert(commands_.begin(), c);
    ++backdrops_;
}

void Painter::Add(Command c) {
    if (!clips_.empty()) {
        const Box& b = clips_.back();
        TexturedRect r{c.x, c.y, c.w, c.h, c.u0, c.v0, c.u1, c.v1};
        // Clipping here rather than with a GL scissor lets differently clipped neighbours share a
        // draw. The texture coordinates are taken back with the edges, so a cut image isn't
        // squeezed.
        if (!ClipRect(r, b.x0, b.y0, b.x1, b.y1)) return;
        c.x = r.x;
        c.y = r.y;
        c.w = r.w;
        c.h = r.h;
        c.u0 = r.u0;
        c.v0 = r.v0;
        c.u1 = r.u1;
        c.v1 = r.v1;
    }
    commands_.push_back(c);
}

void Painter::PushClip(float x, float y, float w, float h) {
    Box b{x, y, x + std::max(w, 0.0f), y + std::max(h, 0.0f)};
    if (!clips_.empty()) {
        const Box& outer = clips_.back();
        // A clip can only narrow the one around it: x 80 to 130 inside 0 to 100 becomes 80 to 100.
        // Clips that don't meet leave x0 beyond x1 and are still pushed, so each PopClip matches
        // its PushClip.
        b = {std::max(b.x0, outer.x0), std::max(b.y0, outer.y0), std::min(b.x1, outer.x1), std::min(b.y1, outer.y1)};
    }
    clips_.push_back(b);
}

void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

float Painter::TextWidth(const std::string& utf8, float pixelSize, bool bold) {
    if (utf8.empty()) return 0;
    return static_cast<float>(text_.Get(utf8, static_cast<int>(std::lround(pixelSize)), bold, 0).width);
}

bool Painter::Text(const std::string& utf8, float x, float y, float w, float h, float pixelSize, Color color, bool bold,
                   TextAlign align, TextVAlign valign, bool wrap) {
    // True also when there was nothing to draw; false is kept for a missing font.
    if (utf8.empty() || color.a <= 0) return true;
    const int size = static_cast<int>(std::lround(pixelSize));
    const TextTexture& t = text_.Get(utf8, size, bold, wrap ? static_cast<int>(w) : 0);
    if (t.bands.empty()) {
        if (!text_.Available()) {
            // No font: a faint box where the text would be, so layouts stay readable.
            const float bw = std::fmin(w, pixelSize * 0.6f * static_cast<float>(utf8.size()) / 2);
            const float bh = std::fmin(h, pixelSize);
            // The width is estimated from bytes, not characters: 10 bytes at 20 pixels give 20 *
            // 0.6 * 10 / 2 = 60, at most the box's width.
            Rect(x + (w - bw) / 2, y + (h - bh) / 2, bw, bh, {color.r, color.g, color.b, color.a * 0.35f});
        }
        return text_.Available();
    }
    const auto tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    // Text larger than its box isn't cut here: 260 pixels centred in a box 200 wide at x 100 start
    // at 100 + (200 - 260) / 2 = 70.
    const float tx = align == TextAlign::Left ? x : align == TextAlign::Right ? x + w - tw : x + (w - tw) / 2;
    const float ty = valign == TextVAlign::Top ? y : valign == TextVAlign::Bottom ? y + h - th : y + (h - th) / 2;
    // Whole-pixel band edges: neighbouring bands meet without a seam.
    for (const TextBand& band : t.bands)
        Rect(std::round(tx), std::round(ty) + static_cast<float>(band.top), static_cast<float>(band.texture.width),
             static_cast<float>(band.texture.height), color, &band.texture);
    return true;
}

int Painter::LastCovering() const {
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int i = static_cast<int>(commands_.size()) - 1; i >= 0; --i) {
        const Command& c = commands_[static_cast<size_t>(i)];
        if (c.opaque && Contains(c.x, c.y, c.w, c.h, 0, 0, w, h)) return i;
    }
    return -1;
}

bool Painter::CoversScreen() const { return LastCovering() >= 0; }

void Painter::Discard() {
    commands_.clear();
    backdrops_ = 0;
}

// Tests each rectangle against single later ones, so one hidden only by two together is still
// drawn. The work can grow with the square of the count.
std::vector<const Painter::Command*> Painter::Shown() const {
    // Everything before the last full-screen opaque rectangle is hidden.
    const size_t first = static_cast<size_t>(std::max(LastCovering(), 0));
    std::vector<const Command*> shown;
    shown.reserve(commands_.size() - std::min(first, commands_.size()));
    for (size_t i = first; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        bool hidden = false;
        for (size_t j = i + 1; j < commands_.size() && !hidden; ++j) {
            const Command& o = commands_[j];
            hidden = o.opaque && Contains(o.x, o.y, o.w, o.h, c.x, c.y, c.w, c.h);
        }
        if (!hidden) shown.push_back(&c);
    }
    return shown;
}

// Returns whether the picture came from a layer. FromLayer ignores what was recorded; IntoLayer
// and Patch fall back to drawing directly when the layer can't be opened, and with nothing
// recorded they leave it untouched.
bool Painter::Flush(FramePlan::Panels how, PixelBox patch, uint32_t over, int layer) {
    drawCalls_ = 0;
    bool layered = false;
    PanelLayer& into = layers_[static_cast<size_t>(layer & 1)];
    if (how == FramePlan::Panels::FromLayer) {
        DrawLayer(into);
        layered = true;
    } else if (const std::vector<const Command*> shown = Shown(); !shown.empty()) {
        layered = (how == FramePlan::Panels::IntoLayer && BuildLayer(into, shown)) ||
                  (how == FramePlan::Panels::Patch && PatchLayer(into, shown, patch, over));
        if (layered)
            DrawLayer(into);
        else
            DrawList(shown, false);
    }
    commands_.clear();
    return layered;
}

// The pointers refer to whichever array buffer is bound, so vbo_ must be bound first. Normals go
// off because meshes leave that slot on, pointing into their own buffer.
void Painter::BindScreenVertices() {
    const auto stride = static_cast<GLsizei>(sizeof(ScreenVertex));
    glEnableVertexAttribArray(Shader::kPosition);
    glVertexAttribPointer(Shader::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, x)));
    glEnableVertexAttribArray(Shader::kUv);
    glVertexAttribPointer(Shader::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, u)));
    glEnableVertexAttribArray(Shader::kColor);
    glVertexAttribPointer(Shader::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, r)));
    glDisableVertexAttribArray(Shader::kNormal);
}

size_t Painter::Upload(const std::vector<ScreenVertex>& vertices) {
    // Four vertices per quad put the highest index at 63999, within 16 bits. Quads past the limit
    // aren't uploaded, and callers draw by the count returned.
    const size_t quads = std::min(vertices.size() / 4, kMaxQuads);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (quads > capacity_) {
        // Indices depend only on a quad's place, so they are rebuilt just on growth: going from 64
        // quads to 65 makes room for 64 * 2 + 64 = 192. Quad 1 gets 4, 5, 6, 4, 6, 7.
        capacity_ = std::max(quads, std::min(kMaxQuads, capacity_ * 2 + 64));
        std::vector<uint16_t> indices;
        indices.reserve(capacity_ * 6);
        for (size_t q = 0; q < capacity_; ++q)
            for (size_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(q * 4 + k));
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(ScreenVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    BindScreenVertices();
    return quads;
}

void Painter::DrawList(const std::vector<const Command*>& shown, bool intoLayer) {
    if (shown.empty()) return;
    vertices_.clear();
    vertices_.reserve(shown.size() * 4);
    for (const Command* c : shown) {
        const Color k = c->color;
        vertices_.push_back({c->x, c->y, c->u0, c->v0, k.r, k.g, k.b, k.a});
        vertices_.push_back({c->x + c->w, c->y, c->u1, c->v0, k.r, k.g, k.b, k.a});
        vertices_.push_back({c->x + c->w, c->y + c->h, c->u1, c->v1, k.r, k.g, k.b, k.a});
        vertices_.push_back({c->x, c->y + c->h, c->u0, c->v1, k.r, k.g, k.b, k.a});
    }
    const size_t quads = Upload(vertices_);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Into the layer the colour goes premultiplied, so the layer composes like its parts did.
    if (intoLayer)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 ortho = Mat4::ScreenOrtho(static_cast<float>(width_), static_cast<float>(height_));
    const Shader* current = nullptr;
    // -1 matches neither state, so the first run sets blending whatever earlier drawing left.
    int blending = -1;
    for (size_t start = 0; start < quads;) {
        const Command& c = *shown[start];
        // Only neighbours are joined, since reordering could change what lies on top: textures 5,
        // 5, 7, 5 of equal opacity take three draws.
        size_t end = start + 1;
        while (end < quads && shown[end]->texture == c.texture && shown[end]->opaque == c.opaque) ++end;
        const Shader& shader = shaders_.Screen(c.texture != 0);
        if (&shader != current) {
            shader.Use();
            shader.SetMvp(ortho);
            shader.SetUv(1, 1);
            current = &shader;
        }
        if (c.texture) shader.SetTexture(c.texture);
        if (blending != (c.opaque ? 0 : 1)) {
            blending = c.opaque ? 0 : 1;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(start * 6 * sizeof(uint16_t)));
        ++drawCalls_;
        start = end;
    }
    // Depth test and depth writes stay off afterwards; drawing that needs them has to turn them on
    // again.
    glDisableVertexAttribArray(Shader::kColor);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

bool Painter::BuildLayer(PanelLayer& layer, const std::vector<const Command*>& shown) {
    if (!layer.Open(width_, height_)) return false;
    DrawList(shown, true);
    for (const Command* c : shown) layer.Touch(c->x, c->y, c->w, c->h);
    const Command& first = *shown.front();
    // If a rectangle covers the screen, Shown puts it first. Over such a base the layer's alpha
    // stays 1: blending in alpha a gives a + 1 * (1 - a).
    layer.Close(first.opaque && Contains(first.x, first.y, first.w, first.h, 0, 0, static_cast<float>(width_),
                                         static_cast<float>(height_)));
    return true;
}

bool Painter::PatchLayer(PanelLayer& layer, const std::vector<const Command*>& shown, PixelBox box, uint32_t over) {
    if (!layer.Reopen(width_, height_, box.x0, box.y0, box.x1, box.y1)) return false;
    // Inside the box every rectangle before `over` that reaches into it is drawn again, in order;
    // the scissor keeps the rest of the layer as it is. Those from `over` on go over it all.
    const size_t onTop = over == FramePlan::kNoneOver ? commands_.size() : backdrops_ + over;
    // Gives a command's index in commands_, where backdrops come first: with one backdrop, an over
    // of 5 means index 6.
    auto recorded = [this](const Command* c) { return static_cast<size_t>(c - commands_.data()); };
    std::vector<const Command*> inside, above;
    for (const Command* c : shown)
        if (recorded(c) >= onTop)
            above.push_back(c);
        else if (c->x < static_cast<float>(box.x1) && c->x + c->w > static_cast<float>(box.x0) &&
                 c->y < static_cast<float>(box.y1) && c->y + c->h > static_cast<float>(box.y0))
            inside.push_back(c);
    DrawList(inside, true);
    if (!above.empty()) {
        // These go over the whole layer, so it must not hold them already: a translucent one would
        // be blended a second time outside the box.
        layer.Unclip();
        DrawList(above, true);
    }
    for (const Command* c : shown) layer.Touch(c->x, c->y, c->w, c->h);
    const Command& first = *shown.front();
    layer.Close(first.opaque && Contains(first.x, first.y, first.w, first.h, 0, 0, static_cast<float>(width_),
                                         static_cast<float>(height_)));
    return true;
}

// Copies one layer into the other, at the size Begin set; false when the source has no texture or
// the other can't be opened.
bool Painter::Spare(int from) {
    const PanelLayer& source = layers_[static_cast<size_t>(from & 1)];
    PanelLayer& spare = layers_[static_cast<size_t>((from + 1) & 1)];
    if (!source.texture() || !spare.Open(width_, height_)) return false;
    // Drawn over a cleared layer the source's premultiplied colour stays as it is.
    DrawLayer(source);
    spare.CopyTiles(source);
    spare.Close(source.opaque());
    return true;
}

// The runs share one texture and so take one call; a layer without runs draws nothing. vertices_
// is the same scratch list DrawList fills.
void Painter::DrawLayer(const PanelLayer& layer) {
    vertices_.clear();
    for (const PanelLayer::Run& r : layer.runs()) {
        vertices_.push_back({r.x0, r.y0, r.u0, r.v0, 1, 1, 1, 1});
        vertices_.push_back({r.x1, r.y0, r.u1, r.v0, 1, 1, 1, 1});
        vertices_.push_back({r.x1, r.y1, r.u1, r.v1, 1, 1, 1, 1});
        vertices_.push_back({r.x0, r.y1, r.u0, r.v1, 1, 1, 1, 1});
    }
    if (vertices_.empty()) return;
    const size_t quads = Upload(vertices_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (layer.opaque()) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // The layer's colour is already multiplied by its alpha: full red at half alpha is stored
        // as 0.5, and GL_SRC_ALPHA would halve it again to 0.25.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const Shader& shader = shaders_.Screen(true);
    shader.Use();
    shader.SetMvp(Mat4::ScreenOrtho(static_cast<float>(width_), static_cast<float>(height_)));
    shader.SetUv(1, 1);
    shader.SetTexture(layer.texture());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    glDisableVertexAttribArray(Shader::kColor);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace eng::gl
