#pragma once
// The few shapes the game is made of, as vertex and index lists (no GL here). Sizes follow the
// usual game-engine primitives: unit cube and sphere (diameter 1), a 1 x 1 quad in XY, a 1 x 1
// plane in XZ, and a ring (torus) in XY of outer diameter 1 that the ball flies through along z.
// The closed ones (box, sphere, ring) wind every outer face the same way, so the far side can be
// culled.
#include <cstdint>
#include <vector>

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

// The box's faces in the order MakeBox lays them, six indices each: their outward normals.
inline constexpr float kBoxFaceNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
constexpr int kBoxFaceIndices = 6;

MeshData MakeBox();
MeshData MakeSphere(int rings, int segments);
MeshData MakeTorus(float major, float minor, int rings, int sides);
MeshData MakeQuad();        // 1 x 1 in XY, facing -z
MeshData MakePlane();       // 1 x 1 in XZ, facing +y: the scene scales it to the area it covers
MeshData MakeUnitSquare();  // 0..1 in XY for screen rectangles, uv top left at (0, 0)

}  // namespace eng::gl
