#include "engine/gl/Shader.h"

#include <string>

#include "engine/Log.h"

namespace eng::gl {

namespace {

const char* kVertex = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec2 uUvScale;
uniform vec3 uLightDir;
uniform float uLit;
varying vec2 vUv;
varying float vLight;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vUv = aUv * uUvScale;
    vec3 n = normalize((uModel * vec4(aNormal, 0.0)).xyz + vec3(0.0, 0.0, 1e-6));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vLight = mix(1.0, 0.45 + 0.6 * diffuse, uLit);
}
)";

const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTex;
uniform float uUseTex;
uniform vec4 uColor;
varying vec2 vUv;
varying float vLight;
void main() {
    vec4 t = mix(vec4(1.0), texture2D(uTex, vUv), uUseTex);
    vec4 c = uColor * t;
    gl_FragColor = vec4(min(c.rgb * vLight, vec3(1.0)), c.a);
}
)";

GLuint Compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("gl: shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create() {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return nullptr;
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("gl: shader program does not link");
        glDeleteProgram(p);
        return nullptr;
    }
    return std::unique_ptr<Shader>(new Shader(p));
}

Shader::Shader(GLuint program)
    : program_(program),
      aPosition_(glGetAttribLocation(program, "aPosition")),
      aNormal_(glGetAttribLocation(program, "aNormal")),
      aUv_(glGetAttribLocation(program, "aUv")),
      uMvp_(glGetUniformLocation(program, "uMvp")),
      uModel_(glGetUniformLocation(program, "uModel")),
      uColor_(glGetUniformLocation(program, "uColor")),
      uTex_(glGetUniformLocation(program, "uTex")),
      uUseTex_(glGetUniformLocation(program, "uUseTex")),
      uUvScale_(glGetUniformLocation(program, "uUvScale")),
      uLit_(glGetUniformLocation(program, "uLit")),
      uLightDir_(glGetUniformLocation(program, "uLightDir")) {
    Use();
    glUniform1i(uTex_, 0);
    // Sun from above, a little behind the ball and to the left.
    const Vec3 light = Vec3{0.35f, -1.0f, 0.45f}.Normalized();
    glUniform3f(uLightDir_, light.x, light.y, light.z);
    SetUvScale(1, 1);
}

Shader::~Shader() { glDeleteProgram(program_); }

void Shader::Use() const { glUseProgram(program_); }
void Shader::SetMvp(const Mat4& mvp) const { glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data()); }
void Shader::SetModel(const Mat4& model) const { glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data()); }
void Shader::SetColor(Color c) const { glUniform4f(uColor_, c.r, c.g, c.b, c.a); }
void Shader::SetUvScale(float u, float v) const { glUniform2f(uUvScale_, u, v); }
void Shader::SetLit(bool lit) const { glUniform1f(uLit_, lit ? 1.0f : 0.0f); }

void Shader::SetTexture(GLuint texture) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(uUseTex_, texture ? 1.0f : 0.0f);
}

}  // namespace eng::gl
