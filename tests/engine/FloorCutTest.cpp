// A lower floor is drawn only where the floors over it leave it open: what is cut away must be
// hidden from the camera by a floor above (a line of sight meets that floor first), and whatever
// is not hidden must stay in some part, or the sky would show through a crack.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/gl/FloorCut.h"

namespace {

using eng::gl::Floor;
using eng::gl::FloorRect;
using eng::gl::FloorView;
using eng::gl::OpenParts;

bool Inside(const FloorRect& r, float x, float z) { return x >= r.x0 && x <= r.x1 && z >= r.y0 && z <= r.y1; }

// Whether the line of sight from the camera to (x, lower height, z) meets one of the floors above.
bool Hidden(const Floor& lower, const std::vector<Floor>& above, const FloorView& v, float x, float z) {
    for (const Floor& f : above) {
        const float s = (v.y - f.height) / (v.y - lower.height);
        if (Inside(f.rect, v.x + s * (x - v.x), v.z + s * (z - v.z))) return true;
    }
    return false;
}

struct Case {
    std::string name;
    Floor lower;
    std::vector<Floor> above;
    FloorView view;
    size_t atLeastParts, atMostParts;
};

TEST(FloorCut, CutsOnlyWhatTheFloorsAboveHide) {
    const Floor ground{{-270, 0, 270, 620}, 0};
    const Floor lane{{-100, 0, 100, 620}, 0.02f};
    const Floor zone{{-25, 200, 25, 290}, 0.05f};
    const Floor stripe{{-25, 240, 25, 240.7f}, 0.07f};
    const FloorView behind{0, 20, -40, 0.4f};
    const Case cases[] = {
        {"the lane splits the ground in two", ground, {lane}, behind, 2, 3},
        {"a zone cuts a hole in the lane", lane, {zone}, behind, 4, 4},
        {"lane and zone over the ground", ground, {lane, zone}, behind, 2, 3},
        {"a stripe too thin to pay for its draws", zone, {stripe}, behind, 1, 1},
        {"seen from beside the lane", ground, {lane}, FloorView{180, 12, 300, 0.4f}, 2, 3},
        {"a raised deck hides the ground beyond it", ground, {Floor{{-50, 100, 50, 200}, 5}}, behind, 4, 4},
        {"a floor that hides all of it", Floor{zone.rect, 0}, {lane}, behind, 0, 0},
        {"the camera under the hider sees past it", ground, {Floor{lane.rect, 30}}, behind, 1, 1},
        {"the camera too close to the hider", ground, {Floor{lane.rect, 19.8f}}, behind, 1, 1},
        {"a hider beside the floor", Floor{{300, 0, 400, 100}, 0}, {lane}, behind, 1, 1},
        {"a hider as high as the floor", ground, {Floor{lane.rect, 0}}, behind, 1, 1},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        const std::vector<FloorRect> parts = OpenParts(c.lower, c.above, c.view);
        EXPECT_GE(parts.size(), c.atLeastParts) << c.name;
        EXPECT_LE(parts.size(), c.atMostParts) << c.name;
        const FloorRect& r = c.lower.rect;
        std::uniform_real_distribution<float> x(r.x0, r.x1), z(r.y0, r.y1);
        int checked = 0;
        for (int i = 0; i < 20000; ++i) {
            const float px = x(random), pz = z(random);
            bool drawn = false;
            for (const FloorRect& p : parts) {
                EXPECT_TRUE(p.x0 >= r.x0 && p.x1 <= r.x1 && p.y0 >= r.y0 && p.y1 <= r.y1) << c.name;
                drawn |= Inside(p, px, pz);
            }
            if (!drawn) {
                ++checked;
                ASSERT_TRUE(Hidden(c.lower, c.above, c.view, px, pz)) << c.name << " cut away " << px << ", " << pz;
            }
            if (Hidden(c.lower, c.above, c.view, px, pz)) continue;
            ASSERT_TRUE(drawn) << c.name << " left out " << px << ", " << pz;
        }
        if (c.atMostParts == 1) {
            EXPECT_EQ(checked, 0) << c.name << ": cut where nothing should be";
        } else {
            EXPECT_GT(checked, 0) << c.name << ": nothing cut";
        }
    }
}

// Rounding at a hider's edge must never open a crack: the parts reach a little past where the
// hider's edge is seen on the floor below.
TEST(FloorCut, PartsReachPastTheHidersEdge) {
    const Floor ground{{-270, 0, 270, 620}, 0};
    const Floor lane{{-100, 0, 100, 620}, 0.02f};
    const FloorView view{0, 20, -40, 0.4f};
    const std::vector<FloorRect> parts = OpenParts(ground, {lane}, view);
    const float edge = 100 * view.y / (view.y - lane.height);  // the lane's side, seen on the ground
    for (const float x : {-edge + 0.02f, edge - 0.02f}) {
        bool drawn = false;
        for (const FloorRect& p : parts) drawn |= Inside(p, x, 300);
        EXPECT_TRUE(drawn) << x;
    }
}

}  // namespace
