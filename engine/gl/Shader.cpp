#include "engine/gl/Shader.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace eng::gl {

namespace {

// Sun from above, a little behind the ball and to the left.
const Vec3 kSun = Vec3{0.35f, -1.0f, 0.45f}.Normalized();
constexpr float kAmbient = 0.45f, kDiffuse = 0.6f;

// Every world program hands the fragment stage the same two inputs, both read in full and
// neither a constant the linker could fold away, however little it needs them: a software
// rasteriser builds its triangle set-up for each distinct set of inputs at first use, and so one
// set-up serves the whole world.
const char* kWorldVertex = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uMvp;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
varying vec2 vUv;
varying vec4 vShade;
#ifdef LIT
uniform mat4 uModel;
uniform vec3 uLightDir;
#endif
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vUv = aUv * uUvScale + uUvOffset;
#ifdef LIT
    vec3 n = normalize((uModel * vec4(aNormal, 0.0)).xyz + vec3(0.0, 0.0, 1e-6));
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vShade = aColor * vec4(vec3(AMBIENT + DIFFUSE * diffuse), 1.0);
#else
    vShade = aColor;
#endif
}
)";

// The colour is the uniform's, times the texture's, times the shade: white (the colour
// attribute's constant value), lit by the sun where it shines; the target clamps what the light
// brightens past 1.
const char* kWorldFragment = R"(
precision mediump float;
uniform vec4 uColor;
varying vec2 vUv;
varying vec4 vShade;
#ifdef TEXTURED
uniform sampler2D uTex;
#else
uniform float uZero;
#endif
void main() {
    vec4 c = uColor;
#ifdef TEXTURED
    c *= texture2D(uTex, vUv);
#else
    c.a += uZero * (vUv.x + vUv.y);
#endif
    gl_FragColor = c * vShade;
}
)";

// The screen pass stays as plain as can be: a software rasteriser draws such flat rectangles
// on a faster path of its own. Flat colour reads the texture coordinates too, for nothing, so
// both screen programs share one set-up.
const char* kScreenVertex = R"(
attribute vec3 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uMvp;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
}
)";

const char* kScreenFragment = R"(
precision mediump float;
varying vec2 vUv;
varying vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTex;
#else
uniform float uZero;
#endif
void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture2D(uTex, vUv);
#else
    c.a += uZero * (vUv.x + vUv.y);
#endif
    gl_FragColor = c;
}
)";

// What the world's unlit programs draw where nothing varies over a face (a uniform colour times
// a white shade), without the inputs that a software rasteriser interpolates at every pixel.
const char* kFlatVertex = R"(
attribute vec3 aPosition;
uniform mat4 uMvp;
void main() {
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragment = R"(
precision mediump float;
uniform vec4 uColor;
void main() {
    gl_FragColor = uColor;
}
)";

GLuint Compile(GLenum type, const std::string& source) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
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

namespace {

GLuint Link(const std::string& vertex, const std::string& fragment) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, Shader::kPosition, "aPosition");
    glBindAttribLocation(p, Shader::kNormal, "aNormal");
    glBindAttribLocation(p, Shader::kUv, "aUv");
    glBindAttribLocation(p, Shader::kColor, "aColor");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("gl: shader program does not link");
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

std::unique_ptr<Shader> Shader::Create(bool textured, bool lit, bool screen) {
    const std::string defines = std::string(textured ? "#define TEXTURED\n" : "") + (lit ? "#define LIT\n" : "") +
                                "#define AMBIENT " + std::to_string(kAmbient) + "\n#define DIFFUSE " +
                                std::to_string(kDiffuse) + "\n";
    const GLuint p =
        Link(defines + (screen ? kScreenVertex : kWorldVertex), defines + (screen ? kScreenFragment : kWorldFragment));
    return p ? std::unique_ptr<Shader>(new Shader(p)) : nullptr;
}

std::unique_ptr<Shader> Shader::CreateFlat() {
    const GLuint p = Link(kFlatVertex, kFlatFragment);
    return p ? std::unique_ptr<Shader>(new Shader(p)) : nullptr;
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
      uUvScale_(glGetUniformLocation(program, "uUvScale")),
      uUvOffset_(glGetUniformLocation(program, "uUvOffset")),
      uLightDir_(glGetUniformLocation(program, "uLightDir")) {
    Use();
    if (uTex_ >= 0) glUniform1i(uTex_, 0);
    if (uLightDir_ >= 0) glUniform3f(uLightDir_, kSun.x, kSun.y, kSun.z);
    SetUv(1, 1);
}

Shader::~Shader() { glDeleteProgram(program_); }

void Shader::Use() const { glUseProgram(program_); }
void Shader::SetMvp(const Mat4& mvp) const { glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data()); }
void Shader::SetModel(const Mat4& model) const {
    if (uModel_ >= 0) glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
}
void Shader::SetColor(Color c) const {
    if (uColor_ >= 0) glUniform4f(uColor_, c.r, c.g, c.b, c.a);
}
void Shader::SetUv(float su, float sv, float ou, float ov) const {
    if (uUvScale_ >= 0) glUniform2f(uUvScale_, su, sv);
    if (uUvOffset_ >= 0) glUniform2f(uUvOffset_, ou, ov);
}

void Shader::SetTexture(GLuint texture) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

float SunLight(Vec3 normal) {
    const Vec3 n = normal.Normalized();
    const float facing = -(n.x * kSun.x + n.y * kSun.y + n.z * kSun.z);
    return kAmbient + kDiffuse * std::max(facing, 0.0f);
}

std::unique_ptr<Shaders> Shaders::Create() {
    std::unique_ptr<Shaders> s(new Shaders());
    for (int i = 0; i < 6; ++i) {
        s->all_[static_cast<size_t>(i)] = Shader::Create((i & 1) != 0, (i & 2) != 0, i >= 4);
        if (!s->all_[static_cast<size_t>(i)]) return nullptr;
    }
    s->all_[6] = Shader::CreateFlat();
    if (!s->all_[6]) return nullptr;
    return s;
}

}  // namespace eng::gl
