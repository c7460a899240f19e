/*
 * Checks the gold texts, the stored gold and levels, and the price, offline and speed formulas.
 * GameManager and the economy functions share one preference store, so a value written through one
 * is read back through the other. Tests that need an odd stored value write it straight to
 * PlayerPrefs, past the clamping in SetPrefs. Those tests run on a fresh memory store, so none
 * depends on what another left behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "game/Economy.h"
#include "game/GameManager.h"

namespace {

// The unit is chosen before rounding and changes only above its limit: 1000 stays plain, 1001
// becomes 1K, and 999999 rounds to 1000K without turning into 1M. Two decimals are kept and
// trailing zeros dropped. 1125 is the exact tie 1.125 and goes to the even digit, 1.12K.
TEST(GetValueStr, MatchesTheTable) {
    const struct {
        int v;
        const char* text;
    } cases[] = {
        {0, "0"},          {-5, "-5"},          {1000, "1000"},    {1001, "1K"},
        {1005, "1K"},      {1125, "1.12K"},     {1500, "1.5K"},    {1999, "2K"},
        {12345, "12.35K"}, {999995, "999.99K"}, {999999, "1000K"}, {1000000, "1000K"},
        {1000001, "1M"},   {1234567, "1.23M"},  {2500000, "2.5M"}, {INT_MAX, "2147.48M"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameManager::GetValueStr(c.v), c.text) << c.v;
}

class PrefsTest : public ::testing::Test {
protected:
    // The scene is reset before the GameManager is created in it; the other way round the reset
    // would take the new object away.
    void SetUp() override {
        eng::Scene::ResetForTests();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        eng::Platform::Set(eng::PlatformKind::Desktop);
        economy::ResetForTests();
        // Not in a loaded scene: the preference operations need no start-up.
        gm = &eng::Scene::Current().CreateObject("gm").AddComponent<GameManager>();
    }
    void TearDown() override {
        eng::Platform::Set(eng::PlatformKind::Desktop);
        eng::Scene::ResetForTests();
        // This static pointer outlives the scene, so it is cleared to keep the next test from
        // reaching an object that is gone.
        GameManager::_gameManager = nullptr;
    }
    // Owned by the scene, so it is not deleted here and must not be used after TearDown.
    GameManager* gm = nullptr;
};

TEST_F(PrefsTest, LevelKeysAreClampedTo15BothWays) {
    gm->SetPrefs("gold_level", 20);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("gold_level", 0), 15);
    // Written past SetPrefs, so the 15 read next comes from the clamp in GetPrefs and not from the
    // one on writing.
    eng::PlayerPrefs::SetInt("speed_up_level", 20);
    EXPECT_EQ(gm->GetPrefs("speed_up_level", 1), 15);
    eng::PlayerPrefs::SetInt("earning_level", -3);
    EXPECT_EQ(gm->GetPrefs("earning_level", 1), -3);  // no lower bound
    gm->SetPrefs("Coin", 20);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin", 0), 20);
    EXPECT_EQ(gm->GetPrefs("gold_level_x", 7), 7);
}

TEST_F(PrefsTest, FirstLaunchDefaults) {
    EXPECT_EQ(gm->GetCoin(), 0);
    EXPECT_EQ(gm->GetLevel(), 0);
    EXPECT_EQ(gm->GetPrefs("speed_up_level", 1), 1);
    // The development platform changes only the default for a missing Coin key; once 3 is stored,
    // 3 is read.
    eng::Platform::Set(eng::PlatformKind::DesktopDevelopment);
    EXPECT_EQ(gm->GetCoin(), 10000);
    gm->SetCoin(3);
    EXPECT_EQ(gm->GetCoin(), 3);
}

TEST_F(PrefsTest, CostFormula) {
    // The price is the squared level times 200 up to level 5, times 400 up to level 10 and times
    // 600 above: level 5 costs 25 * 200 = 5000, level 6 costs 36 * 400 = 14400, level 11 costs 121
    // * 600 = 72600.
    const int expected[] = {200,   800,   1800,  3200,  5000,   14400,  19600, 25600,
                            32400, 40000, 72600, 86400, 101400, 117600, 135000};
    for (int level = 1; level <= 15; ++level) EXPECT_EQ(gm->CalaculateCostCoin(level), expected[level - 1]) << level;
    // Odd stored levels neither overflow nor go negative.
    EXPECT_EQ(gm->CalaculateCostCoin(0), 0);
    // Squaring drops the sign, so -4 costs 16 * 200 = 3200; the square of INT_MIN is far beyond
    // int and the price stops at INT_MAX.
    EXPECT_EQ(gm->CalaculateCostCoin(-4), 3200);
    EXPECT_EQ(gm->CalaculateCostCoin(INT_MIN), INT_MAX);
}

TEST_F(PrefsTest, TheWalletSaturatesAndRefusesWhatItCannotPay) {
    // Only 5 more fit below INT_MAX, so paying 100 must fill the wallet to the top instead of
    // wrapping to a negative balance.
    gm->SetCoin(INT_MAX - 5);
    economy::Pay(100);
    EXPECT_EQ(gm->GetCoin(), INT_MAX);

    gm->SetCoin(50);
    EXPECT_FALSE(economy::Spend(51));
    EXPECT_EQ(gm->GetCoin(), 50);
    // Opened after the refusal of 51, so the error found below can only come from the negative
    // prices.
    eng::ScopedLogCapture log;
    EXPECT_FALSE(economy::Spend(-10));
    EXPECT_FALSE(economy::Spend(INT_MIN));
    EXPECT_EQ(gm->GetCoin(), 50);
    EXPECT_TRUE(log->Contains("negative price", eng::LogLevel::Error));
    // A price equal to the balance is still payable and leaves exactly 0.
    EXPECT_TRUE(economy::Spend(50));
    EXPECT_EQ(gm->GetCoin(), 0);
}

TEST_F(PrefsTest, CountersStopAtTheTop) {
    gm->SetLevel(INT_MAX);
    economy::Increment(PrefsKey::LEVEL_NUM, 0);
    EXPECT_EQ(gm->GetLevel(), INT_MAX);
}

// Stored values no play can make: one error line each, however often they are read, and a safe value.
TEST_F(PrefsTest, ANegativeStoredGoldOrLevelReadsSafelyAndSaysSoOnce) {
    eng::ScopedLogCapture log;
    eng::PlayerPrefs::SetInt("Coin", -300);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gm->GetCoin(), 0);
    EXPECT_EQ(log->Count("stored Coin -300"), 1u);
    // The payment adds to the 0 that was read, not to the stored -300, so the wallet holds 10
    // afterwards.
    economy::Pay(10);
    EXPECT_EQ(gm->GetCoin(), 10);

    eng::PlayerPrefs::SetInt("gold_level", -3);
    // economy::Level raises a negative level to 1, while GetPrefs hands the same -3 back
    // unchanged.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(economy::Level(ModuleType::GoldEarn), 1);
    EXPECT_EQ(log->Count("stored gold_level -3"), 1u);
    eng::PlayerPrefs::SetInt("gold_level", 40);
    EXPECT_EQ(economy::Level(ModuleType::GoldEarn), 15);
}

// Levels are read every frame of a run and kept between changes of the store: each way the store
// can change must show in the next read.
TEST_F(PrefsTest, ALevelKeptBetweenReadsFollowsEveryChangeOfTheStore) {
    const char* key = economy::Module(ModuleType::GoldEarn).levelKey;
    const struct {
        const char* what;
        std::function<void()> change;
        int level;
    } steps[] = {
        {"a write", [&] { eng::PlayerPrefs::SetInt(key, 7); }, 7},
        {"a deletion", [&] { eng::PlayerPrefs::DeleteKey(key); }, 1},
        {"a committed group",
         [&] {
             eng::PrefsTransaction t;
             eng::PlayerPrefs::SetInt(key, 4);
             t.Commit();
         },
         4},
        {"a group rolled back",
         [&] {
             eng::PrefsTransaction t;
             eng::PlayerPrefs::SetInt(key, 9);
             // This read sees the uncommitted 9. The group then ends without Commit, and a kept 9
             // must not outlive it.
             economy::Level(ModuleType::GoldEarn);  // a frame inside the group
         },
         4},
        {"a group whose inner scope rolled back",
         [&] {
             eng::PrefsTransaction outer;
             eng::PlayerPrefs::SetInt(key, 11);
             { eng::PrefsTransaction inner; }
             // The inner scope has just closed without Commit, which spoils the outer group too:
             // its later Commit does not store 11, and the level stays 4.
             economy::Level(ModuleType::GoldEarn);
             outer.Commit();
         },
         4},
        {"another store", [&] { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }, 1},
    };
    // Fills the kept level before the first change, so that a stale value could show.
    EXPECT_EQ(economy::Level(ModuleType::GoldEarn), 1);
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(economy::Level(ModuleType::GoldEarn), step.level) << step.what;
        EXPECT_EQ(economy::Level(ModuleType::GoldEarn), step.level) << step.what << ", read again";
    }
}

TEST(Economy, GoldTextFollowsItsValue) {
    economy::GoldText text;
    // One object gets a repeat, a change and a return to 1500; text left over from an earlier
    // value would differ from a fresh FormatGold.
    for (int v : {1500, 1500, 999, 1500, 0, INT_MAX}) EXPECT_EQ(text.Of(v), economy::FormatGold(v)) << v;
}

TEST(Economy, OfflineGoldGrowsWithTimeUpToTheCap) {
    EXPECT_EQ(economy::OfflineGold(3600, 355), 355);
    // Half an hour at 355 an hour is 177.5, and the fraction is dropped.
    EXPECT_EQ(economy::OfflineGold(1800, 355), 177);
    // Ten times the cap still pays for eight hours, 8 * 355 = 2840.
    EXPECT_EQ(economy::OfflineGold(economy::kOfflineCapSeconds * 10, 355), 8 * 355);
    EXPECT_EQ(economy::OfflineGold(-3600, 355), 0);
    EXPECT_EQ(economy::OfflineGold(economy::kOfflineCapSeconds, INT_MAX), INT_MAX);
    // The rate rises with every multiplier and the skin.
    EXPECT_LT(economy::OfflineRatePerHour(1, 1, 1, 10), economy::OfflineRatePerHour(2, 1, 1, 10));
    EXPECT_LT(economy::OfflineRatePerHour(1, 1, 1, 10), economy::OfflineRatePerHour(1, 2, 1, 10));
    EXPECT_LT(economy::OfflineRatePerHour(1, 1, 1, 10), economy::OfflineRatePerHour(1, 1, 2, 10));
}

TEST_F(PrefsTest, SpeedUpFollowsLevelAndInitSpeed) {
    eng::PlayerPrefs::SetInt("init_speed", 29);
    // No level is stored yet, so level 1 applies. The factor is 1 plus 0.05 per level: 1.05 at
    // level 1 and 1.75 at level 15.
    EXPECT_FLOAT_EQ(gm->CalculateSpeedUp(), 1.05f * 29);
    eng::PlayerPrefs::SetInt("speed_up_level", 15);
    EXPECT_FLOAT_EQ(gm->CalculateSpeedUp(), 1.75f * 29);
}

}  // namespace
