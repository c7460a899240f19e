// The closed shapes are drawn with their far faces culled, so every outer face must be wound the
// same way: a shape wound the other way would show its inside.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gl/Shapes.h"

namespace {

using eng::gl::MeshData;
using eng::gl::Vertex;

struct V {
    double x, y, z;
};
V Sub(const Vertex& a, const Vertex& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

TEST(Shapes, ClosedShapesWindEveryOuterFaceAlike) {
    struct Case {
        std::string name;
        MeshData mesh;
    };
    const Case cases[] = {
        {"box", eng::gl::MakeBox()},
        {"sphere", eng::gl::MakeSphere(24, 32)},
        {"coarse sphere", eng::gl::MakeSphere(10, 14)},
        {"ring", eng::gl::MakeTorus(0.42f, 0.08f, 40, 12)},
        {"coarse ring", eng::gl::MakeTorus(0.42f, 0.08f, 18, 6)},
    };
    for (const Case& c : cases) {
        const MeshData& m = c.mesh;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        int faces = 0, inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vertex &a = m.vertices.at(m.indices[i]), &b = m.vertices.at(m.indices[i + 1]),
                         &d = m.vertices.at(m.indices[i + 2]);
            const V n = Cross(Sub(b, a), Sub(d, a));
            if (std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-6) continue;  // a point at a sphere's pole
            const V out{a.nx + b.nx + d.nx, a.ny + b.ny + d.ny, a.nz + b.nz + d.nz};
            ++faces;
            // Right-handed, the outer faces turn clockwise; the view's mirror makes them
            // counter-clockwise on screen, which is what the renderer keeps.
            inward += n.x * out.x + n.y * out.y + n.z * out.z > 0;
        }
        EXPECT_GT(faces, 0) << c.name;
        EXPECT_EQ(inward, 0) << c.name << ": " << inward << " of " << faces << " faces wound the other way";
    }
}

// The box is drawn face by face in each face's own light: the index runs must hold the faces in
// the order of their normals' table.
TEST(Shapes, BoxFacesLieInTheirTablesOrder) {
    const MeshData box = eng::gl::MakeBox();
    ASSERT_EQ(box.indices.size(), 6u * eng::gl::kBoxFaceIndices);
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < eng::gl::kBoxFaceIndices; ++k) {
            const Vertex& v = box.vertices.at(box.indices.at(static_cast<size_t>(f * eng::gl::kBoxFaceIndices + k)));
            const float* n = eng::gl::kBoxFaceNormals[f];
            EXPECT_EQ(v.nx, n[0]) << "face " << f;
            EXPECT_EQ(v.ny, n[1]) << "face " << f;
            EXPECT_EQ(v.nz, n[2]) << "face " << f;
            // On the face's own side of the box.
            EXPECT_FLOAT_EQ(v.x * n[0] + v.y * n[1] + v.z * n[2], 0.5f) << "face " << f;
        }
}

}  // namespace
