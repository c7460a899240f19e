/*
 * Builds small paths from points and handles and checks the positions they give by distance and by
 * parameter. The cases use straight lines whose values can be worked out by hand, then paths with
 * no length, one point or none, where the result must stay finite.
 */
#include <cmath>

#include "race/Bezier.h"
#include "race/BezierPath.h"
#include "tests/race/RaceFixture.h"

namespace {

using eng::Vec3;

class BezierTest : public RaceFixture {
protected:
    BezierPath& MakePath(std::vector<std::pair<Vec3, Vec3>> pts) {
        auto& path = scene().CreateObject("Path").AddComponent<BezierPath>();
        for (auto& [p, h] : pts) {
            PathPoint pt;
            pt.p1 = p;
            pt.h1 = h;
            path.points.push_back(pt);
        }
        // Called by hand once all points are in, so the segment lengths the tests read belong to
        // the complete list.
        path.Start();
        return path;
    }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(BezierTest, EvenHandlesTraceAStraightSegmentAtEvenSpeed) {
    // Handles of a third of the length space the control points evenly, so z = 10t and equal steps
    // of t cover equal distances.
    auto& path = MakePath({{{0, 0, 0}, {0, 0, 10.0f / 3}}, {{0, 0, 10}, {0, 0, 10.0f / 3}}});
    for (float piece : path.points[0].internalDistance) EXPECT_NEAR(piece, 1, 1e-4f);
    EXPECT_NEAR(path.points[0].distance, 10, 1e-3f);
    ExpectNear(path.GetPositionByDistance(2.5f), {0, 0, 2.5f});
    ExpectNear(path.GetPositionByDistance(0), {0, 0, 0});
    ExpectNear(path.GetPositionByDistance(1000), {0, 0, 10});
}

TEST_F(BezierTest, ZeroHandlesTraceTheSameSegmentUnevenly) {
    auto& path = MakePath({{{0, 0, 0}, {}}, {{0, 0, 10}, {}}});
    // Without handles z = 10(3t² - 2t³), which at t = 0.1 is 10(0.03 - 0.002) = 0.28.
    EXPECT_NEAR(path.points[0].internalDistance[0], 0.28f, 1e-4f);
    ExpectNear(path.GetPositionByT(0.5f), {0, 0, 5});
}

TEST_F(BezierTest, ByParameterPicksTheSegmentAndClampsBothEnds) {
    auto& path = MakePath({{{0, 0, 0}, {}}, {{0, 0, 10}, {}}, {{10, 0, 10}, {}}});
    // The whole part of 1.5 picks segment 1 and the rest, 0.5, is the time within it.
    ExpectNear(path.GetPositionByT(1.5f), path.points[1].bezier.GetPointAtTime(0.5f));
    ExpectNear(path.GetPositionByT(1.5f), {5, 0, 10});
    ExpectNear(path.GetPositionByT(7), {10, 0, 10});
    ExpectNear(path.GetPositionByT(-3), {0, 0, 0});
}

TEST_F(BezierTest, CoefficientsFollowAMovedControlPoint) {
    Bezier b({0, 0, 0}, {}, {}, {0, 0, 10});
    ExpectNear(b.GetPointAtTime(1), {0, 0, 10});
    // Nothing is called to announce the change, so the next evaluation has to take up the new end
    // by itself.
    b.p2 = {0, 0, 20};
    ExpectNear(b.GetPointAtTime(1), {0, 0, 20});
}

TEST_F(BezierTest, ZeroLengthPiecesGiveFinitePositionsAndOneLogLine) {
    auto& path = MakePath({{{1, 2, 3}, {}}, {{1, 2, 3}, {}}, {{1, 2, 3}, {}}});
    EXPECT_EQ(log->Count("zero length"), 1u);
    // The distances lie before, on and beyond the path. Dividing by a piece of length zero would
    // give values that are not finite.
    for (float d : {-1.0f, 0.0f, 0.5f, 3.0f, 1e9f}) {
        const Vec3 p = path.GetPositionByDistance(d);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << d;
        ExpectNear(p, {1, 2, 3});
    }
}

TEST_F(BezierTest, APathTooShortStaysPutAndSaysSo) {
    auto& one = MakePath({{{4, 5, 6}, {}}});
    EXPECT_TRUE(log->Contains("needs two points", eng::LogLevel::Error));
    ExpectNear(one.GetPositionByDistance(3), {4, 5, 6});
    ExpectNear(one.GetPositionByT(3), {4, 5, 6});
    auto& none = MakePath({});
    ExpectNear(none.GetPositionByT(1), {0, 0, 0});
}

}  // namespace
