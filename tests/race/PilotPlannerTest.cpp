// The pilot's way through walls with gaps, as geometry: no scene.
#include <gtest/gtest.h>

#include <vector>

#include "race/PilotPlanner.h"
#include "race/PilotSkill.h"

namespace {

using Box = PilotPlanner::Box;
using eng::Vec3;

struct Gap {
    float x0, x1, y0, y1;
};

// A full-width wall from z0 to z1 with rectangular gaps, left to right.
std::vector<Box> Wall(float z0, float z1, std::vector<Gap> gaps) {
    std::vector<Box> out;
    float x = -400;
    for (const Gap& g : gaps) {
        out.push_back({{x, -10, z0}, {g.x0, 300, z1}});
        out.push_back({{g.x0, -10, z0}, {g.x1, g.y0, z1}});
        out.push_back({{g.x0, g.y1, z0}, {g.x1, 300, z1}});
        x = g.x1;
    }
    out.push_back({{x, -10, z0}, {400, 300, z1}});
    return out;
}
std::vector<Box> Wall(float z0, float z1, float gx0, float gx1, float gy0, float gy1) {
    return Wall(z0, z1, std::vector<Gap>{{gx0, gx1, gy0, gy1}});
}

std::vector<Box> Join(std::vector<Box> a, const std::vector<Box>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Strict on every side, so an aim exactly on a gap's edge fails. The aim's z is not checked.
bool InGap(Vec3 aim, float gx0, float gx1, float gy0, float gy1) {
    return aim.x > gx0 && aim.x < gx1 && aim.y > gy0 && aim.y < gy1;
}

TEST(PilotPlannerTest, FindsTheWayThroughWhatLiesAhead) {
    const PilotPlanner::Limits limits;
    const PilotPlanner::Area area;
    const Vec3 ball{0, 10, 0};
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        std::vector<Vec3> goals;
        float gx0, gx1, gy0, gy1;  // where the aim must be
        bool blocked;
    };
    // In the two-wall case both gaps of the first wall are 34 sideways from the ball, and the goal
    // sits in the left one as a lure. Going left would leave 68 sideways to cover, from -34 to 34,
    // in the 30 units between the walls. The closed wall's wide bounds leave the aim practically
    // free, so that case rests on the blocked flag.
    const Case cases[] = {
        {"open track: the next goal", {}, {{30, 40, 200}}, 29, 31, 39, 41, false},
        {"open track, no goal: its own line, at a safe height", {}, {}, -1, 1, 5.9f, 10.1f, false},
        {"a gap off to the side, near", Wall(30, 34, 20, 34, 12, 26), {}, 20, 34, 12, 26, false},
        {"a gap off to the side, far: its line until then", Wall(150, 154, 20, 34, 12, 26), {}, -1, 1, 9, 11, false},
        {"a ring in the gap: its centre", Wall(40, 44, -40, -26, 30, 44), {{-33, 37, 42}}, -34, -32, 36, 38, false},
        // The near gap at -40 leads nowhere: from there the next wall's only gap is out of reach.
        {"the gap that leads on, not the nearest",
         Join(Wall(60, 64, {{-46, -34, 4, 16}, {34, 46, 4, 16}}), Wall(94, 98, 34, 46, 4, 16)),
         {{-40, 10, 62}},
         34,
         46,
         4,
         16,
         false},
        {"closed wall: the least bad, said so",
         {{{-400, -10, 80}, {400, 300, 84}}},
         {},
         -1000,
         1000,
         -1000,
         1000,
         true},
    };
    for (const Case& c : cases) {
        const auto plan = PilotPlanner::Plan(ball, limits, area, c.boxes, c.goals);
        EXPECT_TRUE(InGap(plan.aim, c.gx0, c.gx1, c.gy0, c.gy1))
            << c.what << ": aims at " << plan.aim.x << ", " << plan.aim.y;
        EXPECT_EQ(plan.blocked, c.blocked) << c.what;
    }
}

// The box's depth plays no part, as the segment is 2D. Touching an edge does not count, and the
// last case stops at x -1, so only the segment itself is tested and not the line extended beyond
// it.
TEST(PilotPlannerTest, ALineCrossesABoxOnlyThroughItsInside) {
    const Box box{{0, 0, 0}, {10, 10, 1}};
    const struct {
        eng::Vec2 a, b;
        bool crosses;
    } cases[] = {
        {{-5, 5}, {15, 5}, true},    {{-5, -5}, {15, 15}, true},
        {{-5, 12}, {15, 12}, false}, {{-5, 10}, {15, 10}, false},  // along an edge
        {{5, 5}, {5, 5}, true},                                    // a point inside
        {{-5, 5}, {-1, 5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PilotPlanner::Crosses(c.a, c.b, box), c.crosses)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
}

}  // namespace

namespace {

TEST(PilotSkillTest, TheNamedLevelsRiseInSkill) {
    const auto& levels = PilotSkill::Levels();
    // Fatal on a mismatch, because the loop indexes names by the size of levels.
    ASSERT_EQ(levels.size(), 3u);
    const char* names[] = {"beginner", "casual", "expert"};
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].name, names[i]);
        // Compares addresses: Find must return the entry inside the shared list, not a copy.
        EXPECT_EQ(PilotSkill::Find(names[i]), &levels[i]);
        // The first level has no lower one to compare with.
        if (i == 0) continue;
        EXPECT_LT(levels[i].reactionDelay, levels[i - 1].reactionDelay);
        EXPECT_LT(levels[i].steeringNoise, levels[i - 1].steeringNoise);
        EXPECT_GT(levels[i].lookAhead, levels[i - 1].lookAhead);
        EXPECT_GT(levels[i].Response(), levels[i - 1].Response());
    }
    EXPECT_EQ(&PilotSkill::Expert(), &levels.back());
    EXPECT_EQ(PilotSkill::Find("pro"), nullptr);
}

}  // namespace
