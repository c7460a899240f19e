/*
 * Checks the menu of the loaded game scene from the player's side: what the module cells and tabs
 * show, what a purchase takes and writes, and what happens at the last level, with too little gold
 * or with odd stored levels. Preferences are written before the load, so start-up has to pick them
 * up; then objects are tapped by their scene names and labels, colours and stored values compared.
 * A tab is tapped before a button on it, because Click fails on an inactive or covered object; the
 * speed-up tab is open from the start.
 */
#include <climits>

#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "game/UIInfoModule.h"
#include "tests/game/GameSceneFixture.h"

namespace {

class MenuTest : public GameSceneTest {
protected:
    UIInfoModule& CellOf(ModuleType type) { return *game()->moduleDict.at(type).get(); }
    // An unset handle gives a marker text, so the comparison fails with a readable message and the
    // test goes on, where a dereference could end it.
    static std::string TextOf(const eng::Handle<eng::Label>& label) { return label ? label->text : "<unwired>"; }

    // Where the toast lands for an anchor: its pivot relative to the canvas centre.
    static eng::Vec2 CanvasPoint(const std::string& name) {
        const auto* rect = Object(name).GetComponent<eng::RectTransform>();
        const eng::Rect r = rect->CanvasRect();
        // 540 and 960 move the origin from the canvas corner to its centre: a rect at x 440, 200
        // wide with pivot 0.5, gives 440 + 100 - 540 = 0.
        return {r.x + rect->pivot.x * r.width - 540, r.y + rect->pivot.y * r.height - 960};
    }
};

TEST_F(MenuTest, StartUpShowsTheMenuOnTheSpeedUpTab) {
    eng::PlayerPrefs::SetInt("speed_up_level", 3);
    Load();
    GameManager& gm = *game();
    EXPECT_EQ(gm.gameState, GameState::Menu);
    EXPECT_TRUE(gm.MenuUI->activeSelf());
    EXPECT_FALSE(gm.HUdUI->activeSelf());
    EXPECT_FALSE(gm.GameWinUI->activeSelf());
    EXPECT_FALSE(gm.GameOverUI->activeSelf());
    EXPECT_FALSE(gm.evaluation->activeSelf());
    // The fallback 0 matches neither value, so both checks prove that start-up wrote the keys;
    // 1.15 x 29 is 33.35.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("init_speed", 0), 29);
    EXPECT_FLOAT_EQ(eng::PlayerPrefs::GetFloat("curr_speed", 0), 1.15f * 29);

    // Index 0 is the picture of the open tab, index 1 that of a closed one.
    EXPECT_EQ(gm.SpeedImg->sprite, gm.speedSprites[0]);
    EXPECT_EQ(gm.GoldImg->sprite, gm.goldSprites[1]);
    EXPECT_TRUE(CellOf(ModuleType::SpeedUp).gameObject().activeSelf());
    EXPECT_FALSE(CellOf(ModuleType::GoldEarn).gameObject().activeSelf());
    EXPECT_FALSE(gm.SettingPage->activeSelf());

    EXPECT_EQ(TextOf(CellOf(ModuleType::SpeedUp).Title), "贴地飞行金币");
    EXPECT_EQ(TextOf(CellOf(ModuleType::SpeedUp).CostCoinText), "54000");  // raw, not formatted
    EXPECT_EQ(TextOf(gm.affixedGoldTxt), "54K");
    EXPECT_EQ(TextOf(gm.affixedMutliTxt), "X3");
    EXPECT_EQ(TextOf(CellOf(ModuleType::GoldEarn).Title), "飞行金币奖励");
    EXPECT_EQ(TextOf(CellOf(ModuleType::GoldEarn).CostCoinText), "930");
    EXPECT_EQ(TextOf(CellOf(ModuleType::GoldEarn).LevelText), "X1");
    EXPECT_EQ(TextOf(CellOf(ModuleType::OffEarn).Title), "穿过圆环金币");
    // This text follows the speed-up level 3, not the ring module's own level, which is unset here
    // and counts as 1.
    EXPECT_EQ(TextOf(CellOf(ModuleType::OffEarn).LevelValueText), "X3");
    // 0 gold cannot pay for level 3's 1800.
    EXPECT_EQ(CellOf(ModuleType::SpeedUp).btn->color, UIInfoModule::kGray);
    scene().Tick();
    EXPECT_EQ(TextOf(gm.TotalCoin), "0");
}

TEST_F(MenuTest, TabsSwitchPagesAndSprites) {
    eng::PlayerPrefs::SetInt("Coin", 500);
    Load();
    GameManager& gm = *game();
    Click("SettingBtn");
    EXPECT_TRUE(gm.SettingPage->activeSelf());
    EXPECT_EQ(gm.SettingImg->sprite, gm.settingSprites[0]);
    EXPECT_EQ(gm.SpeedImg->sprite, gm.speedSprites[1]);
    for (auto type : {ModuleType::SpeedUp, ModuleType::GoldEarn, ModuleType::OffEarn})
        EXPECT_FALSE(CellOf(type).gameObject().activeSelf());

    Click("EarningBtn");
    EXPECT_FALSE(gm.SettingPage->activeSelf());
    EXPECT_TRUE(CellOf(ModuleType::OffEarn).gameObject().activeSelf());
    EXPECT_EQ(gm.EarningButtonImg->sprite, gm.earnSprites[0]);
    EXPECT_EQ(CellOf(ModuleType::OffEarn).btn->color, eng::Color::White());  // 500 >= cost 200 at level 1
}

TEST_F(MenuTest, TheRingTabShowsOnlyItsOwnMultiplier) {
    eng::PlayerPrefs::SetInt("speed_up_level", 2);  // the 贴地 module at X2
    Load();
    Click("EarningBtn");
    std::vector<std::string> multipliers;
    // The two modules stand at different levels, so a multiplier that slipped in from the other
    // one would read X2 and name its source.
    for (const eng::Label* label : CellOf(ModuleType::OffEarn).gameObject().GetComponentsInChildren<eng::Label>(false))
        if (label->text.starts_with("X")) multipliers.push_back(label->text);
    EXPECT_EQ(multipliers, std::vector<std::string>{"X1"});
}

TEST_F(MenuTest, BuyingWithExactGoldLeavesNothingAndGraysTheNextLevel) {
    // Exactly the price at level 1, so the purchase has to accept equality: 710 - 710 = 0.
    eng::PlayerPrefs::SetInt("Coin", 710);
    Load();
    Click("BuyannuBtn (1)");
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("speed_up_level", 1), 2);
    EXPECT_EQ(game()->affixedGoldTxt->text, "8.4K");
    EXPECT_EQ(game()->affixedMutliTxt->text, "X2");
    EXPECT_EQ(CellOf(ModuleType::SpeedUp).CostCoinText->text, "710");  // BuySpeeding leaves it
    EXPECT_EQ(CellOf(ModuleType::SpeedUp).btn->color, UIInfoModule::kGray);
    EXPECT_EQ(game()->TotalCoin->text, "0");
}

TEST_F(MenuTest, NotEnoughGoldToastsAtThePressedButton) {
    const struct {
        const char* tab;
        const char* button;
        const char* key;
    } cases[] = {{"SpeedBtn", "BuyannuBtn (1)", "speed_up_level"},
                 {"GoldBtn", "BuyflyBtn", "gold_level"},
                 {"EarningBtn", "BuyannuBtn", "earning_level"}};
    for (const auto& c : cases) {
        // Each tab gets a fresh game, or the toast of the previous refusal could still be there
        // and satisfy the check.
        SetUp();
        eng::PlayerPrefs::SetInt("Coin", 100);
        Load();
        Click(c.tab);
        Click(c.button);
        EXPECT_EQ(Coin(), 100) << c.button;
        EXPECT_EQ(eng::PlayerPrefs::GetInt(c.key, 1), 1);
        auto& toast = Object("TextPrompt");
        EXPECT_EQ(toast.GetComponent<eng::Label>()->text, "金币不足");
        const eng::Vec2 anchor = CanvasPoint(c.button);
        const eng::Vec2 at = toast.GetComponent<eng::RectTransform>()->anchoredPosition;
        EXPECT_FLOAT_EQ(at.x, anchor.x) << c.button;
        EXPECT_NEAR(at.y, anchor.y, 2.0f) << c.button;  // the rise has begun in the click's frame
    }
}

TEST_F(MenuTest, LastLevelShowsMaxAndFurtherBuysDoNothing) {
    // One below the last level: a single purchase reaches 15, and the gold is plentiful (95500000
    // remain), so the level and not the price has to stop the next one.
    eng::PlayerPrefs::SetInt("gold_level", 14);
    eng::PlayerPrefs::SetInt("earning_level", 14);
    eng::PlayerPrefs::SetInt("Coin", 100000000);
    Load();
    Click("GoldBtn");
    Click("BuyflyBtn");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("gold_level", 0), 15);
    EXPECT_EQ(CellOf(ModuleType::GoldEarn).CostCoinText->text, "MAX");
    EXPECT_EQ(CellOf(ModuleType::GoldEarn).LevelText->text, "X15");
    const int left = Coin();
    EXPECT_EQ(left, 100000000 - 4500000);
    Click("BuyflyBtn");
    EXPECT_EQ(Coin(), left);

    Click("EarningBtn");
    // The ring module stands at 14, yet this reads X1, the unset speed-up level.
    EXPECT_EQ(CellOf(ModuleType::OffEarn).LevelValueText->text, "X1");
    Click("BuyannuBtn");
    EXPECT_EQ(CellOf(ModuleType::OffEarn).CostCoinText->text, "MAX");
    EXPECT_EQ(CellOf(ModuleType::OffEarn).LevelValueText->text, "");  // cleared by the purchase
    EXPECT_EQ(game()->affixedMutliTxt->text, "X1");
}

// Over the buy button the cell says what the next level gives, beside what it gives now.
TEST_F(MenuTest, EachCellNamesWhatTheNextLevelGives) {
    eng::PlayerPrefs::SetInt("speed_up_level", 3);
    // At 14 the cell still names a next level, X15; the purchase below reaches it and the text
    // turns to the full-level wording.
    eng::PlayerPrefs::SetInt("gold_level", 14);
    eng::PlayerPrefs::SetInt("Coin", 100000000);
    Load();
    EXPECT_EQ(TextOf(game()->affixedMutliTxt), "X3");
    EXPECT_EQ(TextOf(CellOf(ModuleType::SpeedUp).NextText), "升级到 X4");
    EXPECT_EQ(TextOf(CellOf(ModuleType::GoldEarn).NextText), "升级到 X15");
    EXPECT_EQ(TextOf(CellOf(ModuleType::OffEarn).NextText), "升级到 X2");
    Click("BuyannuBtn (1)");
    EXPECT_EQ(TextOf(CellOf(ModuleType::SpeedUp).NextText), "升级到 X5");
    Click("GoldBtn");
    Click("BuyflyBtn");
    EXPECT_EQ(TextOf(CellOf(ModuleType::GoldEarn).NextText), "已满级");
}

// The skin card's second number is the skin's gold for every run, and says so.
TEST_F(MenuTest, TheSkinCardNamesItsBonus) {
    Load();
    eng::GameObject& cell = Object("super0");
    auto* caption = Under(&cell, "awardCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<eng::Label>()->text, "每局");
    // The right text is not enough: under an inactive parent the caption would hold it and still
    // not be seen.
    EXPECT_TRUE(caption->activeInHierarchy());
}

TEST_F(MenuTest, OddStoredLevelsDoNotBreakTheMenu) {
    eng::PlayerPrefs::SetInt("speed_up_level", -7);
    eng::PlayerPrefs::SetInt("gold_level", 1000);
    // Opened before the load, since that is when the error has to be logged.
    eng::ScopedLogCapture log;
    Load();
    EXPECT_TRUE(log->Contains("speed_up_level", eng::LogLevel::Error));
    // -7 falls back to level 1, and 1000 is held at the last level, hence MAX.
    EXPECT_EQ(game()->affixedMutliTxt->text, "X1");
    EXPECT_EQ(CellOf(ModuleType::GoldEarn).CostCoinText->text, "MAX");
}

// A stored level below one reads as level 1: its next level costs row 1's price, not nothing.
TEST_F(MenuTest, ANegativeStoredLevelDoesNotMakeTheNextLevelFree) {
    eng::PlayerPrefs::SetInt("gold_level", -4);
    eng::PlayerPrefs::SetInt("Coin", 5000);
    Load();
    Click("GoldBtn");
    Click("BuyflyBtn");
    EXPECT_EQ(Coin(), 5000 - economy::Price(game()->awardVal->unAffixedGolds, 1));
    // Counted from the level as read, 1 + 1 = 2, and not from the stored number, which would give
    // -3.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("gold_level", 0), 2);
}

TEST_F(MenuTest, PlayStartsTheRunAndTheMusic) {
    Load();
    Click("PlayBtn");
    EXPECT_EQ(game()->gameState, GameState::Playing);
    EXPECT_FALSE(game()->MenuUI->activeSelf());
    EXPECT_TRUE(game()->HUdUI->activeSelf());
    // The test stores no Music value, so unset has to count as on.
    EXPECT_TRUE(game()->bgMusic->isPlaying());
}

TEST_F(MenuTest, PlayWithMusicOffStaysQuiet) {
    eng::PlayerPrefs::SetInt("Music", 0);
    Load();
    Click("PlayBtn");
    EXPECT_FALSE(game()->bgMusic->isPlaying());
}

TEST_F(MenuTest, RatingPanelIsFoundShownAndClosed) {
    Load();
    // Drops the wired reference, so the handler has to find the panel in the scene by itself and
    // keep it.
    game()->evaluation = {};
    game()->evaluationHandle(std::any(true));
    ASSERT_TRUE(game()->evaluation);
    EXPECT_TRUE(game()->evaluation->activeSelf());
    auto& panel = *game()->evaluation;
    // The last sibling is drawn over the others: with 5 children its index is 4.
    EXPECT_EQ(panel.transform().GetSiblingIndex(), panel.parent()->transform().childCount() - 1);
    scene().Tick();
    Click("CloseBtn");
    EXPECT_FALSE(panel.activeSelf());

    eng::ScopedLogCapture log;
    // std::any does not convert: an int held in it cannot be read as bool, so the handler has to
    // report the mismatch and not throw.
    game()->evaluationHandle(std::any(3));
    EXPECT_TRUE(log->Contains("bool", eng::LogLevel::Error));
}

}  // namespace
