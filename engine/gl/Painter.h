#pragma once
// Flat drawing in screen pixels (origin top left): rectangles, textures and text boxes. Calls
// only record; Flush draws the frame's list: what a later opaque rectangle hides is skipped,
// opaque rectangles go without blending, flat ones without texture sampling, and neighbours
// that share a texture and blending go in one draw; or into the panel layer, or from it.
#include <array>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/gl/FrameReuse.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/PanelLayer.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextCache.h"

namespace eng::gl {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Painter {
public:
    Painter(const Shaders& shaders, TextCache& text);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts the list for a screen of this size.
    void Begin(int screenWidth, int screenHeight);
    // The list recorded so far.
    std::span<const PanelCommand> commands() const { return commands_; }
    // Drops the list without drawing it (the screen already shows it).
    void Discard();
    // A rectangle, textured or plain; u, v: how much of the texture it shows from the left / top.
    void Rect(float x, float y, float w, float h, Color color, const Texture* texture = nullptr, float u = 1,
              float v = 1);
    // A textured rectangle showing the texture from (u0, v0) to (u1, v1); reversed ranges mirror.
    void Quad(float x, float y, float w, float h, Color color, const Texture& texture, float u0, float v0, float u1,
              float v1);
    // A picture of the whole screen under everything recorded so far and after; rows bottom first.
    void Backdrop(const Texture& texture);
    // Text inside a box; returns false when no font can draw it (a box is drawn instead).
    bool Text(const std::string& utf8, float x, float y, float w, float h, float pixelSize, Color color, bool bold,
              TextAlign align, TextVAlign valign, bool wrap);

    // Width in pixels of one unwrapped line of this text; 0 when nothing can draw it.
    float TextWidth(const std::string& utf8, float pixelSize, bool bold);
    // Until the matching PopClip, only the parts of later rectangles inside this box are kept
    // (within any clip already set); cut where they are recorded, so batching and layers see
    // plain rectangles.
    void PushClip(float x, float y, float w, float h);
    void PopClip();

    // Whether something recorded so far covers the whole screen opaquely: nothing under it shows.
    bool CoversScreen() const;
    // Draws the list over what is on screen (no depth): directly, into the layer and from it, or
    // only from the layer (which holds this list), or into the layer only within the patch box
    // (outside it the layer holds this list already) and then, from the recorded rectangle `over`
    // on, over the whole layer. True when the layer holds the list after it.
    bool Flush(FramePlan::Panels how, PixelBox patch = {}, uint32_t over = FramePlan::kNoneOver, int layer = 0);
    // Copies one panel layer into the other, drawing nothing on screen; false when the driver
    // refuses the other.
    bool Spare(int from);

    size_t drawCalls() const { return drawCalls_; }

private:
    using Command = PanelCommand;
    struct ScreenVertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Box {
        float x0, y0, x1, y1;
    };
    void Add(Command c);
    int LastCovering() const;
    void BindScreenVertices();
    size_t Upload(const std::vector<ScreenVertex>& vertices);  // quads uploaded
    std::vector<const Command*> Shown() const;
    void DrawList(const std::vector<const Command*>& shown, bool intoLayer);
    bool BuildLayer(PanelLayer& layer, const std::vector<const Command*>& shown);
    bool PatchLayer(PanelLayer& layer, const std::vector<const Command*>& shown, PixelBox box, uint32_t over);
    void DrawLayer(const PanelLayer& layer);

    const Shaders& shaders_;
    TextCache& text_;
    int width_ = 0, height_ = 0;
    std::vector<Command> commands_;
    size_t backdrops_ = 0;  // rectangles put before those recorded
    std::vector<Box> clips_;
    std::vector<ScreenVertex> vertices_;
    GLuint vbo_ = 0, ibo_ = 0;
    size_t capacity_ = 0;  // quads the buffers hold
    size_t drawCalls_ = 0;
    std::array<PanelLayer, 2> layers_;  // the one shown and a spare
};

}  // namespace eng::gl
