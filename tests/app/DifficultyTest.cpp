// How hard the tiers are and how well skill pays, on fixed seeds: the pilot at each skill and the
// strategies that stop steering fly the tiers the level list names, every arrangement. Fewer runs
// than scripts/difficulty flies (the sanitizer build is slow), the same targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include <string>
#include <vector>

#include "app/DifficultyReport.h"
#include "app/RaceTrial.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/DailySignIn.h"
#include "game/Economy.h"
#include "race/PilotSkill.h"
#include "scene/GameScene.h"
#include "shop/ShopManager.h"
#include "tests/support/GameWorld.h"

namespace {

constexpr uint32_t kSeed = 1;

// Tier numbers from 1, as the level list has them.
std::vector<int> TierNumbers() {
    std::vector<int> out;
    for (int n = 1; n <= static_cast<int>(app::TrialTiers().size()); ++n) out.push_back(n);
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

// The fastest skin asks more of the thumb, and the economy's player wears it on every tier; a loss
// keeps the arrangement, so one the expert cannot win at that speed would hold that player on it
// run after run.
TEST_P(DifficultyByTier, TheExpertWinsEveryArrangementWithTheFastestSkin) {
    scene().LoadScene(scene::kGameScene);
    scene().Tick();
    ASSERT_NE(ShopManager::Instance, nullptr);
    const auto& skins = ShopManager::Instance->skinList;
    ASSERT_FALSE(skins.empty());
    const auto fastest = std::max_element(skins.begin(), skins.end(),
                                          [](const SkinSerial& a, const SkinSerial& b) { return a.speed < b.speed; });
    eng::PlayerPrefs::SetInt(economy::kSkinIndex, static_cast<int>(fastest - skins.begin()));
    const auto f = Fly("expert", tier(), 1);
    ASSERT_EQ(f.runs, tiers[tier()].orders);
    for (size_t k = 0; k < f.runsByOrder.size(); ++k)
        EXPECT_EQ(f.winsByOrder[k], f.runsByOrder[k]) << "arrangement " << k + 1 << " at speed " << fastest->speed;
}

// Skill pays on every tier, and from the second tier on letting go of the stick never wins: press,
// one drag, hold, let go, tried in every direction at lengths from a touch to a full drag (the ones
// near holding the height too), on every arrangement.
TEST_P(DifficultyByTier, StoppingSteeringNeverPaysLikeSkill) {
    std::vector<app::StillStrategy> grid = app::StillGrid(8, {0.15f, 1.0f}, {1.0f});
    for (float up : {0.09f, 0.12f, 0.15f, 0.2f}) grid.push_back({{0, up}, 1.0f});
    for (float hold : {0.2f, 5.0f}) grid.push_back({{0, 1}, hold});
    const auto still = app::MeasureStill(scene(), tiers[tier()], static_cast<int>(tier()), grid, kSeed);
    if (tier() > 0) {
        EXPECT_EQ(still.wins, 0) << "won by " << still.firstWin;
    }
    const auto expert = Fly("expert", tier(), 1);
    EXPECT_GE(expert.MeanExpectedGold(), 1.5 * still.bestGold)
        << "the expert earns " << expert.MeanExpectedGold() << " a run, " << still.best << " " << still.bestGold;
}

INSTANTIATE_TEST_SUITE_P(Tiers, DifficultyByTier, ::testing::ValuesIn(TierNumbers()), TierName);

// A player's store that was away for a while has offline gold waiting; a trial still flies.
TEST_F(Difficulty, OfflineGoldWaitingHoldsNoTrialBack) {
    eng::PlayerPrefs::SetString(economy::kOfflineLeftAt, std::to_string(std::time(nullptr) - 3 * 3600));
    eng::PlayerPrefs::SetInt(economy::kOfflineGold, 500);
    const auto f = Fly("expert", 0, 1);
    EXPECT_EQ(f.wins, f.runs);
}

TEST_F(Difficulty, TheFirstTierIsWonByANewcomer) {
    const auto beginner = Fly("beginner", 0, 2);
    EXPECT_GE(beginner.WinRate(), 0.7) << beginner.wins << " of " << beginner.runs;
}

TEST_F(Difficulty, TheFirstTierIsWonByARegularPlayer) {
    const auto casual = Fly("casual", 0, 2);
    EXPECT_GE(casual.WinRate(), 0.9) << casual.wins << " of " << casual.runs;
}

// Past the first tier the regular player wins less tier by tier (or as often), down to about half
// on the last; each tier is set beside the one before it.
class LaterTiers : public DifficultyByTier {};

TEST_P(LaterTiers, TheRegularPlayerWinsNoMoreThanOnTheTierBefore) {
    const double here = Fly("casual", tier(), 2).WinRate();
    const double before = Fly("casual", tier() - 1, 2).WinRate();
    EXPECT_LE(here, before) << "tier " << tier() << " " << 100 * before << "%, tier " << tier() + 1 << " " << 100 * here
                            << "%";
    if (tier() + 1 == tiers.size()) {
        EXPECT_GE(here, 0.4);
        EXPECT_LE(here, 0.7);
    }
}

std::vector<int> LaterTierNumbers() {
    std::vector<int> out = TierNumbers();
    if (!out.empty()) out.erase(out.begin());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tiers, LaterTiers, ::testing::ValuesIn(LaterTierNumbers()), TierName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LaterTiers);

}  // namespace
