/*
 * Uploads shapes to GL buffers once and draws them by index range. MeshSet builds its meshes in
 * its constructor and Get only picks among them, so a GL context has to be current when the set is
 * created, drawn and destroyed. DrawRange binds its buffers and sets the attribute slots on each
 * call, relying on no earlier binding.
 */
#include "engine/gl/Meshes.h"

#include <cstddef>

#include "engine/gl/Shader.h"

namespace eng::gl {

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

// A range outside the mesh draws nothing. first counts indices, not bytes: first 6 with count 6
// starts at byte 12 and draws two triangles.
void GpuMesh::DrawRange(GLsizei first, GLsizei count) const {
    if (first < 0 || count <= 0 || first + count > count_) return;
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
    // Mesh vertices feed no colour, so this slot must be off or the draw would read through a
    // pointer set for another buffer.
    glDisableVertexAttribArray(Shader::kColor);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint16_t)));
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

// coarse matters only for spheres and rings; the other kinds ignore it.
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
