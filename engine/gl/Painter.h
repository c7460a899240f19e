#pragma once
// Flat drawing in screen pixels (origin top left): rectangles, textures and text boxes.
#include <vector>

#include "engine/Math.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextCache.h"

namespace eng::gl {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

class Painter {
public:
    Painter(const Shader& shader, const MeshSet& meshes, TextCache& text)
        : shader_(shader), meshes_(meshes), text_(text) {}

    // Sets up the flat pass for a screen of this size: no depth, alpha blending.
    void Begin(int screenWidth, int screenHeight);
    // A rectangle, textured or plain; u, v: how much of the texture it shows from the left / top.
    void Rect(float x, float y, float w, float h, Color color, GLuint texture = 0, float u = 1, float v = 1);
    // Text inside a box; returns false when no font can draw it (a box is drawn instead).
    bool Text(const std::string& utf8, float x, float y, float w, float h, float pixelSize, Color color, bool bold,
              TextAlign align, TextVAlign valign, bool wrap);
    // From here on only what falls inside this box shows (within any clip already set), until
    // the matching PopClip.
    void PushClip(float x, float y, float w, float h);
    void PopClip();

private:
    struct Box {
        float x0, y0, x1, y1;
    };
    void ApplyClip() const;
    std::vector<Box> clips_;
    int screenHeight_ = 0;

    const Shader& shader_;
    const MeshSet& meshes_;
    TextCache& text_;
    Mat4 ortho_;
};

}  // namespace eng::gl
