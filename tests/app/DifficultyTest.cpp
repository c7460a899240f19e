// How hard the tiers are, on fixed seeds: the pilot at a skill flies the tiers the level list
// names, every arrangement. Fewer runs than scripts/difficulty flies (the sanitizer build is
// slow), the same targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DifficultyReport.h"
#include "app/RaceTrial.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/DailySignIn.h"
#include "race/PilotSkill.h"
#include "scene/GameScene.h"
#include "tests/support/GameWorld.h"

namespace {

constexpr uint32_t kSeed = 1;

// Tier numbers from `first`, numbered from 1 as the level list has them.
std::vector<int> TierNumbers(int first = 1) {
    std::vector<int> out;
    for (int n = first; n <= static_cast<int>(app::TrialTiers().size()); ++n) out.push_back(n);
    return out;
}

std::string TierName(const ::testing::TestParamInfo<int>& info) { return "tier" + std::to_string(info.param); }

class Difficulty : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorld();
        DailySignIn::SetEnabled(false);
        scene::RegisterGameScene(scene());
        tiers = app::TrialTiers();
        ASSERT_FALSE(tiers.empty());
    }
    void TearDown() override { testsupport::ResetWorld(); }
    static eng::Scene& scene() { return eng::Scene::Current(); }

    app::SkillFigures Fly(const char* skill, size_t tier, int runsPerOrder) {
        return app::MeasureSkill(scene(), tiers[tier], static_cast<int>(tier), *PilotSkill::Find(skill), runsPerOrder,
                                 kSeed);
    }

    std::vector<app::TrialTier> tiers;
    eng::ScopedLogCapture log;
};

class DifficultyByTier : public Difficulty, public ::testing::WithParamInterface<int> {
protected:
    size_t tier() const { return static_cast<size_t>(GetParam() - 1); }
};

// No arrangement of any tier is out of reach of a good player.
TEST_P(DifficultyByTier, TheExpertWinsEveryArrangement) {
    const auto f = Fly("expert", tier(), 1);
    ASSERT_EQ(f.runs, tiers[tier()].orders);
    for (size_t k = 0; k < f.runsByOrder.size(); ++k)
        EXPECT_EQ(f.winsByOrder[k], f.runsByOrder[k]) << "arrangement " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Tiers, DifficultyByTier, ::testing::ValuesIn(TierNumbers()), TierName);

TEST_F(Difficulty, TheFirstTierIsWonByANewcomer) {
    const auto beginner = Fly("beginner", 0, 2);
    EXPECT_GE(beginner.WinRate(), 0.7) << beginner.wins << " of " << beginner.runs;
}

}  // namespace
