#include <climits>

#include "game/Achievement.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class SettlementTest : public GameSceneTest {
protected:
    // A run as the player controller leaves it: counters fed, gold recomputed while playing.
    void Run(float high, float low, int ringsHigh, int ringsLow, float skinGold = 10) {
        GameManager& gm = *game();
        gm.flow.SetForTests(GameState::Playing);
        gm.unAffixedDis = high;
        gm.affixedDis = low;
        gm.unaffixed_annulus = ringsHigh;
        gm.affixed_annulus = ringsLow;
        gm.goldAccount(skinGold, 30);
    }
    void Win() {
        game()->flow.SetForTests(GameState::none);
        game()->ShowWinUI(10);
        scene().RunSeconds(1.1f);  // the panel's opening calls ShowWinCollect
    }
    void Lose() {
        game()->ShowGameOver(10);
        game()->flow.SetForTests(GameState::gameOver);
        scene().RunSeconds(0.6f);
    }
    static void RewardVideoEnds(const std::string& code) {
        auto& slot = NimboSDKInterface::Instance().OnRewardVideo;
        ASSERT_TRUE(slot);
        slot(code);
    }
};

// From the second run of a launch the login panel stays hidden; the ranking row still has the name.
TEST_F(SettlementTest, TheStoredNameIsThePlayersAfterAReload) {
    eng::PlayerPrefs::SetString("player_name", "玩家");
    Load();
    EXPECT_EQ(game()->PlayerName, "玩家");
    Reload();
    EXPECT_EQ(game()->PlayerName, "玩家");
    Run(900, 0, 0, 0);
    Win();
    bool named = false;
    for (const auto& row : game()->achievements) named = named || row->NameText->text == "玩家";
    EXPECT_TRUE(named);
}

TEST_F(SettlementTest, RunGoldFollowsDistancesRingsAndLevels) {
    // Expected is skin x gold x (high + speed x low + earning x ringsHigh + speed x earning x
    // ringsLow) / 30, with the fraction dropped. At level 15 that is 60 x 15 x (900 + 13500 + 3000
    // + 45000) / 30 = 1872000.
    const struct {
        int speed, gold, earning;
        float high, low;
        int ringsHigh, ringsLow;
        float skin;
        int expected;
    } cases[] = {
        {2, 1, 1, 0, 300, 0, 0, 10, 200},        // 300 low at s = 2
        {1, 1, 1, 900, 900, 200, 200, 10, 733},  // the typical level-1 run
        {2, 1, 3, 100, 50, 40, 80, 10, 266},     // 10 * (100 + 100 + 120 + 480) / 30
        {15, 15, 15, 900, 900, 200, 200, 60, 1872000},
        {INT_MIN, INT_MIN, INT_MIN, 900, 900, 200, 200, 10, 733},  // a broken store reads as level 1
    };
    for (const auto& c : cases) {
        SetUp();
        eng::PlayerPrefs::SetInt("speed_up_level", c.speed);
        eng::PlayerPrefs::SetInt("gold_level", c.gold);
        eng::PlayerPrefs::SetInt("earning_level", c.earning);
        Load();
        Run(c.high, c.low, c.ringsHigh, c.ringsLow, c.skin);
        EXPECT_EQ(game()->CurrentCollectedCoin, c.expected) << c.expected;
    }
}

TEST_F(SettlementTest, GoldCountsOnlyWhilePlaying) {
    Load();
    for (GameState state : {GameState::Menu, GameState::gameOver, GameState::none}) {
        game()->flow.SetForTests(state);
        game()->unAffixedDis = 3000;
        game()->goldAccount(10, 30);
        EXPECT_EQ(game()->CurrentCollectedCoin, 0);
    }
}

TEST_F(SettlementTest, WinRanksPaysThePlaceAndReloads) {
    eng::PlayerPrefs::SetInt("Coin", 1000);
    Load();
    game()->PlayerName = "玩家";
    Run(3000, 0, 0, 0);  // C = 1000
    Win();
    GameManager& gm = *game();
    ASSERT_EQ(gm.achievements.size(), 8u);
    // Rivals are drawn, so the place is not known beforehand; the player's row is found by its
    // gold, 1000, which no rival shares.
    int place = -1;
    for (size_t i = 0; i < 8; ++i) {
        const Achievement& row = *gm.achievements[i];
        EXPECT_EQ(row.NumText->text, std::to_string(i + 1));
        EXPECT_EQ(row.MultipleText->text, i == 0 ? "x10" : i == 1 ? "x5" : i == 2 ? "x2" : "x1");
        const bool mine = row.CoinText->text == "1000";
        if (mine) {
            place = static_cast<int>(i);
            EXPECT_EQ(row.NameText->text, "玩家");
        } else {
            EXPECT_NE(row.NameText->text, "玩家");
        }
        // The player's own row is marked, and only it.
        ASSERT_TRUE(row.playerMark) << i;
        EXPECT_EQ(row.playerMark->activeInHierarchy(), mine) << i;
    }
    ASSERT_GE(place, 0);
    // These match the labels checked above: third place, for example, is paid 1000 x 2 = 2000,
    // which makes 3000 in the store after the collect.
    const int factors[] = {10, 5, 2, 1, 1, 1, 1, 1};
    const int paid = 1000 * factors[place];
    EXPECT_EQ(gm.CurrentCollectedCoin, paid);
    EXPECT_EQ(gm.ActualCoinWinText->text, "1000");
    EXPECT_TRUE(gm.coinafterfinish->activeSelf());
    EXPECT_TRUE(gm.WinCollectx2Btn->activeSelf());  // the default SDK always has a video
    EXPECT_EQ(gm.EarnedMoneyWin->text, GameManager::GetValueStr(paid));

    // Counted before the click, which loads the scene anew; gm must not be used after it, since it
    // refers to the old scene's manager.
    const int loads = scene().loadCount();
    Click("WinCollectBtn");
    EXPECT_EQ(Coin(), 1000 + paid);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("switch_terrain", -1), 1);
    EXPECT_EQ(scene().loadCount(), loads + 1);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->CurrentCollectedCoin, 0);
    EXPECT_EQ(game()->gameState, GameState::Menu);
}

// The finish raises the level with the run's gold kept unpaid, and the loss panel keeps what it
// would pay; a kill on either panel leaves it, and the next start pays it once, switching the
// terrain as the collect would. A collect pays it and clears it.
TEST_F(SettlementTest, ARunLeftUncollectedIsPaidAtTheNextStartOnce) {
    for (const bool win : {true, false}) {
        for (const bool collect : {false, true}) {
            SCOPED_TRACE(std::string(win ? "win" : "loss") + (collect ? ", collected" : ", left"));
            SetUp();
            eng::PlayerPrefs::SetInt("Coin", 1000);
            // Seeded with the value the outcome must change: a win turns 0 into 1, a loss 1 into
            // 0.
            eng::PlayerPrefs::SetInt("switch_terrain", win ? 0 : 1);
            Load();
            Run(3000, 0, 0, 0);
            if (win) {
                Win();
                game()->RecordWin();
            } else {
                Lose();
            }
            const int paid = game()->CurrentCollectedCoin;
            ASSERT_GT(paid, 0);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("level_num", 0), win ? 1 : 0);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("run_gold_unpaid", 0), paid);
            if (collect) Click(win ? "WinCollectBtn" : "OverCollectBtn");
            Load();  // the next launch, on the same store
            // A second start would pay again if the first had not cleared the unpaid gold.
            Load();
            EXPECT_EQ(Coin(), 1000 + paid);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("run_gold_unpaid", -1), 0);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("switch_terrain", -1), win ? 1 : 0);
            EXPECT_EQ(eng::PlayerPrefs::GetInt("level_num", 0), win ? 1 : 0);
        }
    }
}

TEST_F(SettlementTest, EmptyRunFinishesLastAndPaysNothing) {
    Load();
    // No Run precedes this, so the gold is 0. Rivals start at 150, which puts the player at index
    // 7, and factor 1 pays 0 x 1 = 0.
    Win();
    const Achievement& last = *game()->achievements[7];
    EXPECT_EQ(last.CoinText->text, "0");
    EXPECT_EQ(last.MultipleText->text, "x1");
    Click("WinCollectBtn");
    EXPECT_EQ(Coin(), 0);
}

TEST_F(SettlementTest, LossShowsTheGoldBlockLateAndPaysOnce) {
    eng::PlayerPrefs::SetInt("switch_terrain", 1);
    Load();
    Run(900, 0, 0, 0);    // C = 300
    game()->flow.Fall();  // opens the loss panel
    EXPECT_TRUE(game()->GameOverUI->activeSelf());
    EXPECT_FALSE(game()->HUdUI->activeSelf());
    EXPECT_EQ(game()->ActualCoinText->text, "300");
    scene().RunSeconds(0.4f);
    EXPECT_FALSE(game()->CoinEarnedAfterGameOver->activeSelf());
    scene().RunSeconds(0.2f);
    EXPECT_TRUE(game()->CoinEarnedAfterGameOver->activeSelf());
    Click("OverCollectBtn");
    EXPECT_EQ(Coin(), 300);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("switch_terrain", -1), 0);
}

TEST_F(SettlementTest, CollectSaturatesAtTheTopOfInt) {
    // Adding the run's 300 would pass INT_MAX by 295, so the sum must stop there instead of
    // wrapping.
    eng::PlayerPrefs::SetInt("Coin", INT_MAX - 5);
    Load();
    Run(900, 0, 0, 0);
    Lose();
    Click("OverCollectBtn");
    EXPECT_EQ(Coin(), INT_MAX);
}

TEST_F(SettlementTest, DoubleCollectPaysTwiceOnlyForAWatchedVideo) {
    // The run's 300 is doubled to 600 after a watched video; code 0 pays nothing, not even the
    // single 300, yet the terrain still switches and the scene still reloads.
    const struct {
        const char* code;
        int paid;
    } cases[] = {{"1", 600}, {"0", 0}};
    for (const auto& c : cases) {
        SetUp();
        Load();
        Run(900, 0, 0, 0);
        Lose();
        const int loads = scene().loadCount();
        eng::ScopedLogCapture log;
        Click("OverCollectx2Btn");
        EXPECT_TRUE(log->Contains("===========================", eng::LogLevel::Debug));
        EXPECT_EQ(scene().loadCount(), loads);  // nothing until the video ends
        RewardVideoEnds(c.code);
        scene().Tick();
        EXPECT_EQ(Coin(), c.paid) << c.code;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("switch_terrain", -1), 0);
        EXPECT_EQ(scene().loadCount(), loads + 1);
    }
}

TEST_F(SettlementTest, LateVideoAfterACollectPaysNothingMore) {
    Load();
    Run(900, 0, 0, 0);
    Win();
    const int paid = game()->CurrentCollectedCoin;
    Click("WinCollectx2Btn");
    Click("WinCollectBtn");  // the player gave up on the video
    ASSERT_EQ(Coin(), paid);
    const int loads = scene().loadCount();
    RewardVideoEnds("1");
    RewardVideoEnds("1");
    scene().Tick();
    EXPECT_EQ(Coin(), paid);
    EXPECT_EQ(scene().loadCount(), loads);
}

TEST_F(SettlementTest, LateVideoAfterAReloadPaysItsRunOnceAndLeavesTheNewSceneAlone) {
    Load();
    Run(900, 0, 0, 0);
    Win();
    // The amount already includes the place factor, and the pending video must pay it although the
    // scene it came from is gone.
    const int twice = game()->CurrentCollectedCoin * 2;
    Click("WinCollectx2Btn");
    scene().ReloadActiveScene();
    scene().Tick();
    // A run in progress makes interference visible: a stray reload would raise the count and put
    // the state back to Menu.
    Click("PlayBtn");
    const int loads = scene().loadCount();
    RewardVideoEnds("1");
    RewardVideoEnds("1");
    scene().Tick();
    EXPECT_EQ(Coin(), twice);
    EXPECT_EQ(scene().loadCount(), loads);
    EXPECT_EQ(game()->gameState, GameState::Playing);
}

TEST_F(SettlementTest, OpeningTheLossPanelKeepsTheRatingPanelInFront) {
    Load();
    // The rating panel opens first, so a loss panel moved to the front would cover it; the last
    // sibling is the topmost.
    game()->evaluationHandle(std::any(true));
    game()->ShowGameOver(10);
    auto& panel = *game()->evaluation;
    EXPECT_EQ(panel.transform().GetSiblingIndex(), panel.parent()->transform().childCount() - 1);
}

}  // namespace
