#pragma once
// The one shader everything is drawn with: optional texture, tint, optional directional light.
#include <memory>

#include "engine/Math.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Mat4.h"

namespace eng::gl {

class Shader {
public:
    // Null (logged) when the driver refuses to compile it.
    static std::unique_ptr<Shader> Create();
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    void SetMvp(const Mat4& mvp) const;
    void SetModel(const Mat4& model) const;  // for the normals; translation ignored
    void SetColor(Color c) const;
    void SetTexture(GLuint texture) const;   // 0: plain colour
    void SetUvScale(float u, float v) const;
    void SetLit(bool lit) const;

    GLint position() const { return aPosition_; }
    GLint normal() const { return aNormal_; }
    GLint uv() const { return aUv_; }

private:
    explicit Shader(GLuint program);
    GLuint program_;
    GLint aPosition_, aNormal_, aUv_;
    GLint uMvp_, uModel_, uColor_, uTex_, uUseTex_, uUvScale_, uLit_, uLightDir_;
};

}  // namespace eng::gl
