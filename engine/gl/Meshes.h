#pragma once
// The few shapes the game is made of, built once and kept on the GPU. Sizes follow the usual
// game-engine primitives: unit cube and sphere (diameter 1), a 1 x 1 quad in XY, a 1 x 1 plane
// in XZ, and a ring (torus) in XY of outer diameter 1 that the ball flies through along z.
#include <cstdint>
#include <vector>

#include "engine/Rendering.h"
#include "engine/gl/Gl.h"

namespace eng::gl {

struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

MeshData MakeBox();
MeshData MakeSphere(int rings, int segments);
MeshData MakeTorus(float major, float minor, int rings, int sides);
MeshData MakeQuad();        // 1 x 1 in XY, facing -z
MeshData MakePlane();       // 1 x 1 in XZ, facing +y: the scene scales it to the area it covers
MeshData MakeUnitSquare();  // 0..1 in XY for screen rectangles, uv top left at (0, 0)

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Binds the buffers to the fixed attribute slots and draws the triangles.
    void Draw() const;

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
