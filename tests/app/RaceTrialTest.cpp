// Runs laid and flown headless for the difficulty report: the same seed gives the same run, the
// hands press, drag and let go as they say.
#include <gtest/gtest.h>

#include "app/DifficultyReport.h"
#include "app/RaceTrial.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/DailySignIn.h"
#include "race/PilotSkill.h"
#include "scene/GameScene.h"
#include "tests/support/GameWorld.h"

namespace {

class RaceTrialTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorld();
        scene::RegisterGameScene(scene());
        scene().LoadScene(scene::kGameScene);
        tiers = app::TrialTiers();
        ASSERT_FALSE(tiers.empty());
    }
    void TearDown() override { testsupport::ResetWorld(); }
    static eng::Scene& scene() { return eng::Scene::Current(); }

    std::vector<app::TrialTier> tiers;
    eng::ScopedLogCapture log;
};

TEST_F(RaceTrialTest, TheSameSeedFliesTheSameRun) {
    const PilotSkill& casual = *PilotSkill::Find("casual");
    const auto once = app::PlayTrial(scene(), tiers[0], 2, app::PilotHand(scene(), casual, 5), 5);
    const auto again = app::PlayTrial(scene(), tiers[0], 2, app::PilotHand(scene(), casual, 5), 5);
    EXPECT_FALSE(once.stuck);
    EXPECT_GT(once.seconds, 5);
    EXPECT_EQ(once.won, again.won);
    EXPECT_EQ(once.gold, again.gold);
    EXPECT_EQ(once.rings, again.rings);
    EXPECT_EQ(once.seconds, again.seconds);
    EXPECT_EQ(once.end, again.end);
    // A wobbly thumb with other numbers flies another line.
    const auto other = app::PlayTrial(scene(), tiers[0], 2, app::PilotHand(scene(), casual, 6), 5);
    EXPECT_TRUE(other.end != once.end || other.seconds != once.seconds);
}

TEST_F(RaceTrialTest, AStillHandPressesDragsHoldsAndLetsGo) {
    const auto hand = app::StillHand({{0.3f, 0.4f}, 0.5f});
    EXPECT_EQ(hand(0), (eng::Vec2{0.3f, 0.4f}));
    EXPECT_EQ(hand(30), (eng::Vec2{0.3f, 0.4f}));
    EXPECT_FALSE(hand(31).has_value());
    EXPECT_FALSE(hand(600).has_value());
    // Down steers nowhere but to the ground: a fall, the run lost, its gold paid all the same.
    const auto r = app::PlayTrial(scene(), tiers[0], 1, app::StillHand({{0, -1}, 2}), 1);
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.fell);
    EXPECT_LT(r.seconds, 2);
    EXPECT_EQ(r.gold, r.runGold);
    EXPECT_EQ(r.expectedGold, r.gold);
    // A press and no drag: the deflection stays nothing, the ball sinks from its start.
    const auto none = app::PlayTrial(scene(), tiers[0], 1, app::StillHand({{0, 0}, 1}), 1);
    EXPECT_TRUE(none.fell);
    EXPECT_NEAR(none.seconds, 10 / 3.6f, 0.1f);
}

TEST_F(RaceTrialTest, TheGridCoversEveryDirectionAmountAndHold) {
    const auto grid = app::StillGrid(8, {0.1f, 1}, {0.5f, 3});
    ASSERT_EQ(grid.size(), 2u * (1 + 8 * 2));
    EXPECT_EQ(grid[0].drag, (eng::Vec2{0, 0}));
    int up = 0;
    for (const auto& s : grid) up += s.drag.x > -1e-4f && s.drag.x < 1e-4f && s.drag.y > 0.99f;
    EXPECT_EQ(up, 2);  // a full drag up, once per hold
}

TEST(PlaceFactorTest, TheMeanPlaceFactorRisesWithTheGold) {
    EXPECT_DOUBLE_EQ(app::MeanPlaceFactor(0), 1);  // every rival above: the last place
    double before = 1;
    for (int gold : {200, 618, 1000, 3000, 10000}) {
        const double f = app::MeanPlaceFactor(gold);
        EXPECT_GE(f, before) << gold;
        EXPECT_LT(f, 10) << gold;
        before = f;
    }
}

}  // namespace
