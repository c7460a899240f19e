// What stands behind a wall is held to the part of its screen box that no nearer face fills: a
// pixel left out must lie inside a nearer cover, and the box inside a face must lie inside it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/gl/ScreenCover.h"

namespace {

using eng::Vec2;
using eng::gl::Cover;
using eng::gl::InsideQuad;
using eng::gl::ScreenBox;
using eng::gl::Uncovered;

bool Inside(const ScreenBox& b, float x, float y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; }

// Whether (x, y) is inside the convex quad, by the side of each edge it lies on.
bool InQuad(const std::array<Vec2, 4>& q, float x, float y) {
    int sides = 0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        const float c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        sides |= c < 0 ? 1 : c > 0 ? 2 : 0;
    }
    return sides != 3;
}

TEST(ScreenCover, TheBoxInsideAFaceCoversOnlyPixelsTheFaceCovers) {
    struct Case {
        std::string name;
        std::array<Vec2, 4> quad;
        bool some;
    };
    const Case cases[] = {
        {"a wall seen square on", {{{100, 200}, {500, 200}, {500, 700}, {100, 700}}}, true},
        {"a wall seen from below, narrower at its top", {{{80, 100}, {620, 100}, {560, 900}, {140, 900}}}, true},
        {"wound the other way", {{{100, 700}, {500, 700}, {500, 200}, {100, 200}}}, true},
        {"a face turned half round", {{{300, 100}, {500, 300}, {300, 500}, {100, 300}}}, false},
        {"a face seen edge on", {{{100, 200}, {500, 200}, {500, 200.4f}, {100, 200.4f}}}, false},
        {"a corner at no place", {{{100, 200}, {500, 200}, {500, 1.0f / 0.0f}, {100, 700}}}, false},
    };
    for (const Case& c : cases) {
        const auto box = InsideQuad(c.quad);
        ASSERT_EQ(box.has_value(), c.some) << c.name;
        if (!box) continue;
        EXPECT_EQ(box->x0, std::floor(box->x0)) << c.name;
        EXPECT_EQ(box->y1, std::floor(box->y1)) << c.name;
        // Every pixel of the box has its centre inside the face.
        for (float x = box->x0; x < box->x1; x += 1)
            for (float y = box->y0; y < box->y1; y += 1)
                ASSERT_TRUE(InQuad(c.quad, x + 0.5f, y + 0.5f)) << c.name << " pixel " << x << ", " << y;
        EXPECT_GT(box->Area(), 0.5f * 400 * 500 * (c.name.find("below") != std::string::npos ? 0.8f : 1)) << c.name;
    }
}

TEST(ScreenCover, LeavesOutOnlyWhatANearerCoverHides) {
    // A gate ten units away: two sides and a head round a gap, and a post standing in the gap.
    const std::vector<Cover> gate{
        {{0, 0, 300, 1280}, 10}, {{420, 0, 720, 1280}, 10}, {{300, 900, 420, 1280}, 10}, {{340, 400, 380, 500}, 10}};
    struct Case {
        std::string name;
        ScreenBox box;
        float nearest;
        size_t most;
        size_t parts;  // how many boxes are left
    };
    const Case cases[] = {
        {"a wall behind the gate shows through the gap round the post", {0, 200, 720, 1100}, 30, 4, 4},
        {"one box round what is left for a ring", {0, 200, 720, 1100}, 30, 1, 1},
        {"something in front of the gate is left whole", {0, 200, 720, 1100}, 5, 4, 1},
        {"something as near as the gate is left whole", {0, 200, 720, 1100}, 10, 4, 1},
        {"a post behind a side is not drawn", {40, 100, 200, 600}, 30, 4, 0},
        {"beside the post in the gap", {300, 100, 330, 800}, 30, 4, 1},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        const std::vector<ScreenBox> open = Uncovered(c.box, c.nearest, gate, c.most);
        EXPECT_EQ(open.size(), c.parts) << c.name;
        EXPECT_LE(open.size(), c.most) << c.name;
        std::uniform_real_distribution<float> x(c.box.x0, c.box.x1), y(c.box.y0, c.box.y1);
        for (int i = 0; i < 5000; ++i) {
            const float px = x(random), py = y(random);
            bool drawn = false, hidden = false;
            for (const ScreenBox& p : open) drawn |= Inside(p, px, py);
            for (const Cover& g : gate) hidden |= g.farthest < c.nearest && Inside(g.box, px, py);
            ASSERT_TRUE(drawn || hidden) << c.name << " left out " << px << ", " << py;
            // Pieces, unlike one box round them, never reach into a nearer cover.
            if (c.most > 1 && open.size() > 1) {
                ASSERT_FALSE(drawn && hidden) << c.name << " drawn where hidden " << px << ", " << py;
            }
        }
    }
}

}  // namespace
