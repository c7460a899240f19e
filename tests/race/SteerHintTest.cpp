// The steering hint in the real game scene: shown in the first runs until the player steers.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "race/SteerHint.h"
#include "tests/support/GameWorld.h"

namespace {

class SteerHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorld();
        eng::Screen::SetSize(540, 960);
        eng::PlayerPrefs::SetInt("fly_gaming", 1);  // past the login panel
    }
    void TearDown() override {
        eng::Input::SetKeyStick({});
        testsupport::ResetWorld();
    }

    // A fresh scene, as every run has, and its play button; a few frames into the run.
    SteerHint& StartRun() {
        auto& scene = eng::Scene::Current();
        if (scene.activeScene().empty())
            testsupport::LoadGame();
        else
            scene.ReloadActiveScene();
        scene.Tick();
        GameManager::_gameManager->PlayButton();
        scene.RunFrames(3);
        auto* hint = scene.FindObjectOfType<SteerHint>(true);
        EXPECT_NE(hint, nullptr);
        return *hint;
    }
    static int Shown() { return eng::PlayerPrefs::GetInt(SteerHint::kShownRuns, 0); }
};

TEST_F(SteerHintTest, AFirstRunShowsItUntilThePlayerSteersAndNotAgainAfter) {
    SteerHint& hint = StartRun();
    EXPECT_TRUE(hint.showing());
    EXPECT_GT(hint.label->color.a, 0.4f);
    EXPECT_EQ(hint.label->text, "按住向上拖动，保持飞行");
    eng::Input::SetKeyStick({0, 1});
    eng::Scene::Current().Tick();
    EXPECT_FALSE(hint.showing());
    EXPECT_FLOAT_EQ(hint.label->color.a, 0);
    EXPECT_EQ(Shown(), SteerHint::kRuns);
    eng::Input::SetKeyStick({});

    EXPECT_FALSE(StartRun().showing());
}

// A phone's hint speaks of dragging only; where there is a keyboard it names the arrow keys.
TEST_F(SteerHintTest, WithAKeyboardItNamesTheArrowKeys) {
    eng::Input::SetKeyboardPresent(true);
    SteerHint& hint = StartRun();
    EXPECT_TRUE(hint.showing());
    EXPECT_NE(hint.label->text.find("方向键"), std::string::npos) << hint.label->text;
}

TEST_F(SteerHintTest, WithoutSteeringItShowsInTheFirstRunsOnly) {
    for (int run = 1; run <= SteerHint::kRuns; ++run) {
        EXPECT_TRUE(StartRun().showing()) << "run " << run;
        EXPECT_EQ(Shown(), run);
    }
    EXPECT_FALSE(StartRun().showing());
    EXPECT_EQ(Shown(), SteerHint::kRuns);
}

TEST_F(SteerHintTest, ItStaysOutOfTheMenuAndGoesWhenTheRunEnds) {
    testsupport::LoadGame();
    eng::Scene::Current().RunFrames(3);
    auto* hint = eng::Scene::Current().FindObjectOfType<SteerHint>(true);
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->showing());
    EXPECT_EQ(Shown(), 0);  // a menu visit is no run
    GameManager::_gameManager->PlayButton();
    eng::Scene::Current().Tick();
    EXPECT_TRUE(hint->showing());
    GameManager::_gameManager->flow.SetForTests(GameState::gameOver);
    eng::Scene::Current().Tick();
    EXPECT_FALSE(hint->showing());
}

}  // namespace
