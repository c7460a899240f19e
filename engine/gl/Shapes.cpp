/*
 * Builds vertex and index lists from two helpers: AddFace appends a flat unit square with four
 * vertices of its own, and AddGrid joins vertices that a sphere or torus has already laid out row
 * by row. On the closed shapes the cross product of a triangle's first two edges points against
 * the outward normal, so one culling setting suits them all. Indices are 16 bits wide, so a mesh
 * can address at most 65536 vertices.
 */
#include "engine/gl/Shapes.h"

#include <cmath>

#include "engine/Math.h"

namespace eng::gl {

namespace {
constexpr float kPi = 3.14159265f;

// Callers pick unit axes with u x v = -n; swapping u and v would turn the face inside out. The
// corner order is -u-v, +u-v, +u+v, -u+v, and the +v side gets texture v 0.
void AddFace(MeshData& d, Vec3 n, Vec3 u, Vec3 v) {
    const auto base = static_cast<uint16_t>(d.vertices.size());
    const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = n * 0.5f + u * (0.5f * cu[i]) + v * (0.5f * cv[i]);
        d.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, (cu[i] + 1) / 2, (1 - cv[i]) / 2});
    }
    // Offsetting by base lets several faces share one mesh.
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) d.indices.push_back(static_cast<uint16_t>(base + i));
}

// Two triangles for each cell of a (rows + 1) x (cols + 1) grid of vertices, row by row, all wound
// alike; `reversed` winds them the other way.
void AddGrid(MeshData& d, int rows, int cols, bool reversed) {
    const int row = cols + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Vertex (r, c) is number r * row + c counted from 0, so the grid must come first in
            // the mesh. With 4 columns a row holds 5 vertices, and cell (1, 2) has a = 7, b = 12,
            // a1 = 8, b1 = 13.
            const auto a = static_cast<uint16_t>(r * row + c), b = static_cast<uint16_t>(a + row);
            const auto a1 = static_cast<uint16_t>(a + 1), b1 = static_cast<uint16_t>(b + 1);
            if (reversed)
                d.indices.insert(d.indices.end(), {a, a1, b, a1, b1, b});
            else
                d.indices.insert(d.indices.end(), {a, b, a1, a1, b, b1});
        }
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

// Both counts are divisors and must be above 0.
MeshData MakeSphere(int rings, int segments) {
    MeshData d;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The last column repeats the first one's positions with texture u 1 instead of 0; sharing
        // vertices would squeeze the whole image backwards into the closing cell.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            d.vertices.push_back({n.x * 0.5f, n.y * 0.5f, n.z * 0.5f, n.x, n.y, n.z,
                                  static_cast<float>(s) / static_cast<float>(segments),
                                  static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    AddGrid(d, rings, segments, false);
    return d;
}

// The outer radius is major + minor: 0.4 and 0.1 give an outer diameter of 1.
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
    // This ring's parametrisation turns the other way from the sphere's.
    AddGrid(d, rings, sides, true);
    return d;
}

MeshData MakeQuad() {
    MeshData d;
    AddFace(d, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    // AddFace sets the face half a unit out along its normal; this brings it back through the
    // origin.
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

}  // namespace eng::gl
