#pragma once
// The shaders everything is drawn with, one small program per need so that flat colour never
// samples a texture and the screen pass never lights: plain colour, textured, and both of them
// lit by one directional light; the screen pass takes its colour per vertex so that many
// rectangles go in one draw. GLSL ES 1.00, so WebGL 1 runs them too.
#include <array>
#include <memory>

#include "engine/Math.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Mat4.h"

namespace eng::gl {

class Shader {
public:
    // Null (logged) when the driver refuses to compile it.
    static std::unique_ptr<Shader> Create(bool textured, bool lit, bool screen);
    // One colour, nothing interpolated: the cheapest pixels a software rasteriser shades.
    static std::unique_ptr<Shader> CreateFlat();
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    void SetMvp(const Mat4& mvp) const;
    void SetModel(const Mat4& model) const;  // for the normals; translation ignored
    void SetColor(Color c) const;
    void SetTexture(GLuint texture) const;
    // Texture coordinates are uv * scale + offset.
    void SetUv(float scaleU, float scaleV, float offsetU = 0, float offsetV = 0) const;

    GLint position() const { return aPosition_; }
    GLint normal() const { return aNormal_; }
    GLint uv() const { return aUv_; }
    // Fixed attribute slots, the same in every program.
    static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;

private:
    explicit Shader(GLuint program);
    GLuint program_;
    GLint aPosition_, aNormal_, aUv_;
    GLint uMvp_, uModel_, uColor_, uTex_, uUvScale_, uUvOffset_, uLightDir_;
};

// The one light of the lit shaders: how bright it makes a face turned this way (world space), the
// factor they multiply the colour by before clamping it to 1.
float SunLight(Vec3 normal);

class Shaders {
public:
    // Null (logged) when any of them does not compile.
    static std::unique_ptr<Shaders> Create();
    // The world's shaders: one colour per draw, the colour attribute's array off and its value
    // white.
    const Shader& Get(bool textured, bool lit) const { return *all_[(textured ? 1 : 0) + (lit ? 2 : 0)]; }
    // The screen pass: colour per vertex, never lit.
    const Shader& Screen(bool textured) const { return *all_[textured ? 5 : 4]; }
    // The world's unlit, untextured surfaces: the uniform colour alone.
    const Shader& Flat() const { return *all_[6]; }

private:
    Shaders() = default;
    std::array<std::unique_ptr<Shader>, 7> all_;
};

}  // namespace eng::gl
