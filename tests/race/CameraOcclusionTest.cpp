#include <algorithm>
#include <random>

#include "engine/Rendering.h"
#include "race/CameraOcclusion.h"
#include "tests/race/RaceFixture.h"

namespace {

using eng::Vec3;

// One row: the mesh shape, where it stands and how large it is, and the expected answer. The text
// is printed when the row fails.
struct SightCase {
    const char* what;
    eng::MeshKind kind;
    Vec3 position, scale;
    bool occludes;
};

// The camera at the origin looks at a ball of radius 1 at z 20.
class Sight : public RaceFixture, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, MeshesInTheWayAreFoundAndOthersNot) {
    const SightCase c = GetParam();
    auto& o = scene().CreateObject("Solid");
    o.transform().localPosition = c.position;
    o.transform().localScale = c.scale;
    EXPECT_EQ(CameraOcclusion::Occludes(o, c.kind, {0, 0, 0}, {0, 0, 20}, 1), c.occludes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sight,
    ::testing::Values(
        SightCase{"wall across the line", eng::MeshKind::Box, {0, 0, 10}, {20, 20, 2}, true},
        SightCase{"wall beside a gap wider than the ball", eng::MeshKind::Box, {-8, 0, 10}, {12, 20, 2}, false},
        SightCase{"post grazing the ball's edge", eng::MeshKind::Box, {1.4f, 0, 19}, {1, 10, 1}, true},
        SightCase{
            "long bar whose far centre's end reaches the line", eng::MeshKind::Box, {10.5f, 0, 10}, {20, 1, 1}, true},
        SightCase{"long bar ending short of the ball's tube", eng::MeshKind::Box, {12, 0, 10}, {20, 1, 1}, false},
        SightCase{"wall the camera is about to enter", eng::MeshKind::Box, {5, 0, 0}, {6, 20, 20}, true},
        SightCase{"ring the line passes through", eng::MeshKind::Ring, {0, 0, 10}, {10, 10, 1}, false},
        SightCase{"ring whose rim the line crosses", eng::MeshKind::Ring, {0, 4.2f, 10}, {10, 10, 1}, true},
        SightCase{"drone on the line", eng::MeshKind::Sphere, {0, 0.5f, 12}, {4, 4, 4}, true},
        SightCase{"drone behind the ball", eng::MeshKind::Sphere, {0, 0, 30}, {4, 4, 4}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The follow camera 8 above and 22 behind a ball skimming at 3.5 that has just gone under the
// near face (z 0) of a low bar 20 deep; the sight line still passes below the bar.
class Overhead : public RaceFixture, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Overhead, WhatHangsOverTheBallBelowTheCameraFades) {
    const SightCase c = GetParam();
    auto& o = scene().CreateObject("Solid");
    o.transform().localPosition = c.position;
    o.transform().localScale = c.scale;
    EXPECT_EQ(CameraOcclusion::Occludes(o, c.kind, {0, 11.5f, -20}, {0, 3.5f, 2}, 1.2f), c.occludes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Overhead,
    ::testing::Values(
        SightCase{"low bar over the ball", eng::MeshKind::Box, {0, 110.75f, 10}, {546, 206.5f, 20}, true},
        SightCase{"thin bar over the ball below the camera", eng::MeshKind::Box, {0, 8, 10}, {60, 1, 20}, true},
        SightCase{"low bar the ball has not reached", eng::MeshKind::Box, {0, 110.75f, 14}, {546, 206.5f, 20}, false},
        SightCase{"lintel above the camera", eng::MeshKind::Box, {0, 30, 2}, {60, 8, 8}, false},
        SightCase{"bar beside the ball's column", eng::MeshKind::Box, {4, 8, 2}, {4, 2, 4}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class Occlusion : public RaceFixture {};

// What a broken track file may hold: a ball out at the float limit, a ball of no size.
TEST_F(Occlusion, WildPlacesFindNoOccluder) {
    auto& o = scene().CreateObject("Solid");
    o.transform().localScale = {10, 10, 10};
    // Squaring a distance of 3e38 overflows a float, so the answer must stay false even with
    // infinities in the arithmetic.
    EXPECT_FALSE(CameraOcclusion::Occludes(o, eng::MeshKind::Box, {0, 0, -30}, {3e38f, -3e38f, 3e38f}, 1));
    // The box sits right on this line; the zero radius alone makes the answer false.
    EXPECT_FALSE(CameraOcclusion::Occludes(o, eng::MeshKind::Box, {0, 0, -30}, {0, 0, 30}, 0));
}

// Over frames: fades while in the way, then the very same material comes back.
TEST_F(Occlusion, AnOccluderFadesAndGetsItsOwnMaterialBack) {
    auto& ball = scene().CreateObject("Player");
    ball.transform().localPosition = {0, 0, 20};
    auto& cameraObject = scene().CreateObject("MainCamera");
    auto& lens = cameraObject.AddComponent<eng::Camera>();
    auto& sight = cameraObject.AddComponent<CameraOcclusion>();
    sight.target = ball.handle();
    sight.targetRadius = 1;
    auto& wall = scene().CreateObject("Wall");
    wall.transform().localPosition = {0, 0, 10};
    wall.transform().localScale = {20, 20, 2};
    wall.AddComponent<eng::MeshFilter>().kind = eng::MeshKind::Box;
    auto& look = wall.AddComponent<eng::MeshRenderer>();
    look.material->color = {0.8f, 0.3f, 0.3f, 1};
    // Kept to compare by pointer: a material with equal colours would not be enough at the end.
    const auto own = look.material;

    for (int i = 0; i < 10; ++i) scene().Tick();
    EXPECT_NE(look.material, own);
    EXPECT_FLOAT_EQ(look.material->color.a, CameraOcclusion::kFadedAlpha);
    EXPECT_FLOAT_EQ(look.material->color.r, 0.8f);
    EXPECT_FLOAT_EQ(own->color.a, 1) << "a shared material must not change";

    wall.transform().localPosition = {50, 0, 10};
    for (int i = 0; i < 60; ++i) scene().Tick();
    EXPECT_EQ(look.material, own);

    // A ball almost at the camera: the near plane stays short of it.
    ball.transform().localPosition = {0, 0, 1.5f};
    scene().Tick();
    // The ball's near side is at 1.5 - 1 = 0.5, so a near plane further out would cut into it.
    EXPECT_LT(lens.nearClip, 0.5f);
    EXPECT_GT(lens.nearClip, 0);
}

// A low bar the camera flies through after the ball: gone while the camera is inside it, faded as
// it comes out, its own look back once behind.
TEST_F(Occlusion, ASolidAroundTheCameraIsNotDrawnAtAll) {
    auto& ball = scene().CreateObject("Player");
    ball.transform().localPosition = {0, 3.5f, 22};
    auto& cameraObject = scene().CreateObject("MainCamera");
    cameraObject.transform().localPosition = {0, 11.5f, 0};
    auto& sight = cameraObject.AddComponent<CameraOcclusion>();
    sight.target = ball.handle();
    sight.targetRadius = 1.2f;
    auto& bar = scene().CreateObject("LowBar");
    bar.transform().localPosition = {0, 110.75f, 5};
    bar.transform().localScale = {546, 206.5f, 20};
    bar.AddComponent<eng::MeshFilter>().kind = eng::MeshKind::Box;
    auto& look = bar.AddComponent<eng::MeshRenderer>();
    const auto own = look.material;
    EXPECT_TRUE(CameraOcclusion::Encloses(bar, eng::MeshKind::Box, {0, 11.5f, 0}));
    EXPECT_FALSE(CameraOcclusion::Encloses(bar, eng::MeshKind::Box, {0, 3.5f, 22}));

    for (int i = 0; i < 10; ++i) scene().Tick();
    EXPECT_FLOAT_EQ(look.material->color.a, 0);
    EXPECT_FLOAT_EQ(own->color.a, 1);

    cameraObject.transform().localPosition = {0, 11.5f, 16.5f};  // just out, the ball under the bar
    for (int i = 0; i < 10; ++i) scene().Tick();
    EXPECT_FLOAT_EQ(look.material->color.a, CameraOcclusion::kFadedAlpha);

    ball.transform().localPosition = {0, 3.5f, 60};
    cameraObject.transform().localPosition = {0, 11.5f, 38};
    for (int i = 0; i < 60; ++i) scene().Tick();
    EXPECT_EQ(look.material, own);
}

// The index finds what a look at every solid finds: random tracks of boxes, drones and rings,
// some under moving, turned and scaled parents, seen along sight lines down the track while
// solids move, grow, hide and change parents between looks.
TEST_F(Occlusion, IndexFindsWhatEverySolidWouldTell) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SetUp();
        std::mt19937 rng(seed);
        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        auto& ball = scene().CreateObject("Player");
        auto& cameraObject = scene().CreateObject("MainCamera");
        auto& sight = cameraObject.AddComponent<CameraOcclusion>();
        sight.target = ball.handle();
        sight.targetRadius = 1.2f;
        std::vector<eng::GameObject*> parents, solids;
        for (int i = 0; i < 3; ++i) {
            auto& p = scene().CreateObject("Piece");
            p.transform().localPosition = {0, 0, 150.0f * static_cast<float>(i)};
            if (i == 1) p.transform().localScale = {1.5f, 1, 2};
            parents.push_back(&p);
        }
        const eng::MeshKind kinds[] = {eng::MeshKind::Box, eng::MeshKind::Sphere, eng::MeshKind::Ring};
        for (int i = 0; i < 300; ++i) {
            auto& o = scene().CreateObject("Solid", i % 2 ? parents[pick(parents.size())] : nullptr);
            o.transform().localPosition = {uni(-40, 40), uni(0, 30), uni(-30, 450)};
            o.transform().localScale = {uni(0.5f, 12), uni(0.5f, 12), uni(0.5f, 12)};
            if (i % 7 == 0) o.transform().SetLocalEulerAngles({0, uni(0, 90), uni(0, 40)});
            o.AddComponent<eng::MeshFilter>().kind = kinds[pick(3)];
            o.AddComponent<eng::MeshRenderer>();
            solids.push_back(&o);
        }
        scene().Tick();  // the sight gathers the solids at its start
        for (int look = 0; look < 120; ++look) {
            const eng::Vec3 at{uni(-30, 30), uni(1, 25), uni(-20, 450)};
            const eng::Vec3 camera = at + eng::Vec3{uni(-4, 4), uni(4, 12), uni(-26, -18)};
            for (int moves = 0; moves < 4; ++moves) {
                auto* o = solids[pick(solids.size())];
                o->transform().localPosition =
                    o->transform().localPosition.get() + eng::Vec3{uni(-10, 10), 0, uni(-30, 30)};
            }
            if (look % 10 == 3) parents[pick(parents.size())]->transform().localPosition = {uni(-5, 5), 0, uni(0, 300)};
            if (look % 10 == 5)
                solids[pick(solids.size())]->transform().localScale = {uni(1, 30), uni(1, 30), uni(1, 30)};
            if (look % 10 == 7) solids[pick(solids.size())]->SetParent(parents[pick(parents.size())]);
            if (look % 10 == 9) solids[pick(solids.size())]->SetActive(false);
            std::vector<eng::MeshRenderer*> every;
            for (auto* o : solids)
                if (o->activeInHierarchy() && CameraOcclusion::Occludes(*o, o->GetComponent<eng::MeshFilter>()->kind,
                                                                        camera, at, sight.targetRadius))
                    every.push_back(o->GetComponent<eng::MeshRenderer>());
            auto indexed = sight.InTheWay(camera, at);
            std::sort(every.begin(), every.end());
            std::sort(indexed.begin(), indexed.end());
            ASSERT_EQ(indexed, every) << "seed " << seed << ", look " << look;
        }
        TearDown();
    }
}

// The sight line's answer with nothing ruled out beforehand: every step of the tube walked against
// the unit mesh's distance, as the game first asked it.
float UnitDistance(eng::MeshKind kind, const eng::GameObject& o, Vec3 p) {
    const Vec3 s = o.transform().lossyScale();
    const Vec3 q = o.transform().rotation().Inverse() * (p - o.transform().position());
    switch (kind) {
        case eng::MeshKind::Box: {
            const Vec3 d{std::fabs(q.x) - std::fabs(s.x) / 2, std::fabs(q.y) - std::fabs(s.y) / 2,
                         std::fabs(q.z) - std::fabs(s.z) / 2};
            const Vec3 out{std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f)};
            return out.Magnitude() + std::min(std::max({d.x, d.y, d.z}), 0.0f);
        }
        case eng::MeshKind::Sphere:
            return q.Magnitude() - 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        default: {
            const float span = std::max(std::fabs(s.x), std::fabs(s.y));
            const float across = std::sqrt(q.x * q.x + q.y * q.y) - 0.42f * span;
            return std::sqrt(across * across + q.z * q.z) - 0.08f * span;
        }
    }
}

bool WalkedInTheWay(const eng::GameObject& o, eng::MeshKind kind, Vec3 camera, Vec3 ball, float radius) {
    if (UnitDistance(kind, o, camera) < CameraOcclusion::kCameraMargin) return true;
    const float height = camera.y - ball.y;
    if (height > 0) {
        const int up = static_cast<int>(std::clamp(height / (radius * 0.5f), 1.0f, 400.0f));
        for (int i = 0; i <= up; ++i)
            if (UnitDistance(kind, o,
                             {ball.x, ball.y + height * static_cast<float>(i) / static_cast<float>(up), ball.z}) < 0)
                return true;
    }
    const Vec3 line = ball - camera;
    const int steps = static_cast<int>(std::clamp(line.Magnitude() / (radius * 0.5f), 1.0f, 400.0f));
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        if (UnitDistance(kind, o, camera + line * f) < radius * f) return true;
    }
    return false;
}

// What Occludes rules out early (far from the camera and the line, outside the mesh's box, the
// stretch of the line away from it) never changes its answer: random meshes, turned and scaled,
// under turned parents, against random sight lines, each answer set beside the whole walk.
TEST_F(Occlusion, RulingOutChangesNoAnswer) {
    std::mt19937 rng(11);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const eng::MeshKind kinds[] = {eng::MeshKind::Box, eng::MeshKind::Sphere, eng::MeshKind::Ring};
    auto& parent = scene().CreateObject("Piece");
    int inTheWay = 0;
    for (int i = 0; i < 4000; ++i) {
        parent.transform().SetLocalEulerAngles({0, uni(0, 90), 0});
        parent.transform().localScale = {uni(0.5f, 2), 1, uni(0.5f, 2)};
        auto& o = scene().CreateObject("Solid", i % 2 ? &parent : nullptr);
        o.transform().localPosition = {uni(-12, 12), uni(-6, 12), uni(-5, 30)};
        o.transform().localScale = {uni(0.2f, 20), uni(0.2f, 20), uni(0.2f, 6)};
        o.transform().SetLocalEulerAngles({uni(0, 360), uni(0, 360), uni(0, 360)});
        const eng::MeshKind kind = kinds[i % 3];
        const Vec3 ball{uni(-3, 3), uni(0, 8), uni(5, 25)};
        const Vec3 camera = ball + Vec3{uni(-2, 2), uni(3, 10), uni(-25, -15)};
        const float radius = uni(0.5f, 2);
        const bool walked = WalkedInTheWay(o, kind, camera, ball, radius);
        inTheWay += walked;
        ASSERT_EQ(CameraOcclusion::Occludes(o, kind, camera, ball, radius), walked) << "case " << i;
        scene().Destroy(o);
    }
    EXPECT_GT(inTheWay, 400) << "too few meshes in the way to tell anything";
}

}  // namespace
