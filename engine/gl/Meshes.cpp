#include "engine/gl/Meshes.h"

#include <cmath>
#include <cstddef>

#include "engine/gl/Shader.h"

namespace eng::gl {

namespace {
constexpr float kPi = 3.14159265f;

void AddFace(MeshData& d, Vec3 n, Vec3 u, Vec3 v) {
    const auto base = static_cast<uint16_t>(d.vertices.size());
    const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = n * 0.5f + u * (0.5f * cu[i]) + v * (0.5f * cv[i]);
        d.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, (cu[i] + 1) / 2, (1 - cv[i]) / 2});
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) d.indices.push_back(static_cast<uint16_t>(base + i));
}
}  // namespace

MeshData MakeBox() {
    MeshData d;
    AddFace(d, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddFace(d, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddFace(d, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    AddFace(d, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    AddFace(d, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    AddFace(d, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    return d;
}

MeshData MakeSphere(int rings, int segments) {
    MeshData d;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            d.vertices.push_back({n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z,
                                  static_cast<float>(s) / static_cast<float>(segments),
                                  static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = static_cast<uint16_t>(r * row + s), b = static_cast<uint16_t>(a + row);
            for (uint16_t i :
                 {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1)})
                d.indices.push_back(i);
        }
    return d;
}

MeshData MakeTorus(float major, float minor, int rings, int sides) {
    MeshData d;
    for (int r = 0; r <= rings; ++r) {
        const float a = 2 * kPi * static_cast<float>(r) / static_cast<float>(rings);
        const Vec3 centre{std::cos(a) * major, std::sin(a) * major, 0};
        for (int s = 0; s <= sides; ++s) {
            const float b = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const Vec3 n{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)};
            const Vec3 p = centre + n * minor;
            d.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, static_cast<float>(r) / static_cast<float>(rings),
                                  static_cast<float>(s) / static_cast<float>(sides)});
        }
    }
    const int row = sides + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const auto a = static_cast<uint16_t>(r * row + s), b = static_cast<uint16_t>(a + row);
            for (uint16_t i :
                 {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1)})
                d.indices.push_back(i);
        }
    return d;
}

MeshData MakeQuad() {
    MeshData d;
    AddFace(d, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    for (auto& v : d.vertices) v.z = 0;
    return d;
}

MeshData MakePlane() {
    MeshData d;
    AddFace(d, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    for (auto& v : d.vertices) v.y = 0;
    return d;
}

MeshData MakeUnitSquare() {
    MeshData d;
    d.vertices = {
        {0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 1, 0, 1}};
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

void GpuMesh::Draw() const {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attrib = [&](GLuint loc, int n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(Shader::kPosition, 3, offsetof(Vertex, x));
    attrib(Shader::kNormal, 3, offsetof(Vertex, nx));
    attrib(Shader::kUv, 2, offsetof(Vertex, u));
    glDisableVertexAttribArray(Shader::kColor);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_SHORT, nullptr);
}

MeshSet::MeshSet()
    : box_(MakeBox()),
      sphere_(MakeSphere(24, 32)),
      ring_(MakeTorus(0.42f, 0.08f, 40, 12)),
      quad_(MakeQuad()),
      plane_(MakePlane()),
      square_(MakeUnitSquare()),
      coarseSphere_(MakeSphere(10, 14)),
      coarseRing_(MakeTorus(0.42f, 0.08f, 18, 6)) {}

const GpuMesh& MeshSet::Get(MeshKind kind, bool coarse) const {
    switch (kind) {
        case MeshKind::Sphere:
            return coarse ? coarseSphere_ : sphere_;
        case MeshKind::Ring:
            return coarse ? coarseRing_ : ring_;
        case MeshKind::Quad:
            return quad_;
        case MeshKind::Plane:
            return plane_;
        case MeshKind::Box:
            break;
    }
    return box_;
}

}  // namespace eng::gl
