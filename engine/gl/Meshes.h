#pragma once
// The shapes kept on the GPU, built once.
#include "engine/Rendering.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Shapes.h"

namespace eng::gl {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Binds the buffers to the fixed attribute slots and draws the triangles.
    void Draw() const { DrawRange(0, count_); }
    // Only `count` indices from `first` on (one face of a box).
    void DrawRange(GLsizei first, GLsizei count) const;

private:
    GLuint vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

// One GPU mesh per kind, plus the screen square.
class MeshSet {
public:
    MeshSet();
    // coarse: the fewer-triangle sphere and ring for things a few dozen pixels across, where
    // the two look the same.
    const GpuMesh& Get(MeshKind kind, bool coarse = false) const;
    const GpuMesh& square() const { return square_; }

private:
    GpuMesh box_, sphere_, ring_, quad_, plane_, square_, coarseSphere_, coarseRing_;
};

}  // namespace eng::gl
