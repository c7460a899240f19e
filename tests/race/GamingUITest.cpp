/*
 * Runs a GamingUI in a small in-memory scene and checks the level label and progress bar it
 * drives. The fixture puts the ball at z -50 and the finish at z 950, then ticks once so the UI
 * has started before a test body runs. Tests move the ball or change the game state, then tick
 * again before reading the bar.
 */
#include <gtest/gtest.h>

#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "race/GamingUI.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"

namespace {

class GamingUITest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::ResetForTests();
        SDKManager::ResetForTests();
        NimboSDKInterface::ResetForTests();
        NimboSDKInterface::UseDefault();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        GameManager::_gameManager = nullptr;
        // Stored before the first tick, because the label is expected to show this value.
        eng::PlayerPrefs::SetInt("level_num", 4);
        auto& scene = eng::Scene::Current();
        game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        player = &scene.CreateObject("Player");
        player->transform().localPosition = {0, 10, -50};
        scene.CreateObject("FinishPoint").transform().localPosition = {0, 0, 950};
        auto& hud = scene.CreateObject("HUD");
        hud.SetActive(false);  // wired first, as the scene data would be
        ui = &hud.AddComponent<GamingUI>();
        ui->CurrLevelTxt = hud.AddComponent<eng::Label>().handle<eng::Label>();
        auto& barObject = scene.CreateObject("Bar", &hud);
        bar = &barObject.AddComponent<eng::Image>();
        ui->Progress = bar->handle<eng::Image>();
        // Starts non-zero, so an empty bar in the tests proves the UI wrote 0.
        bar->SetFillAmount(0.7f);
        hud.SetActive(true);
        scene.Tick();
    }
    void TearDown() override { eng::Scene::ResetForTests(); }

    GameManager* game = nullptr;
    eng::GameObject* player = nullptr;
    GamingUI* ui = nullptr;
    eng::Image* bar = nullptr;
};

TEST_F(GamingUITest, ShowsTheStoredLevelAndAnEmptyBar) {
    EXPECT_EQ(ui->CurrLevelTxt->text, "4");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    // The length is 950 - (-50) = 1000, and initZ is the start z negated.
    EXPECT_FLOAT_EQ(ui->gameLength, 1000);
    EXPECT_FLOAT_EQ(ui->initZ, 50);
}

TEST_F(GamingUITest, ProgressFollowsTheBallOnlyWhilePlaying) {
    player->transform().localPosition = {0, 10, 450};
    eng::Scene::Current().Tick();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);  // still in the menu
    game->flow.SetForTests(GameState::Playing);
    eng::Scene::Current().Tick();
    // (450 + 50) / 1000 = 0.5, while z 5000 would give 5.05 and must stop at 1.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    player->transform().localPosition = {0, 10, 5000};
    eng::Scene::Current().Tick();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

}  // namespace
