// The frame loop under the simulated channel's full-screen adverts: the race waits beneath them.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameLoop.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SendAndroid.h"
#include "sdk/SimulatedChannel.h"
#include "tests/support/GameWorld.h"

namespace {

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorldState();
        channel.Agree();  // the first launch's consent step, answered
        NimboSDKInterface::UseAndroid(channel);
        eng::Screen::SetSize(540, 960);
        eng::PlayerPrefs::SetInt("fly_gaming", 1);  // past the login panel
        channel.Agree();                            // and the channel's consent
        session = std::make_unique<app::Session>(options, scene());
        session->channel = &channel;
        testsupport::LoadGame();
        scene().Tick();
        game = GameManager::_gameManager;
        ASSERT_NE(game, nullptr);
        game->PlayButton();
        ASSERT_EQ(game->gameState, GameState::Playing);
        // Hold the stick up so the ball keeps flying.
        eng::Input::SetKeyStick({0, 1});
    }
    void TearDown() override {
        eng::Input::SetKeyStick({});
        testsupport::ResetWorld();
    }

    static eng::Scene& scene() { return eng::Scene::Current(); }
    float BallZ() const { return scene().Find("Player")->transform().localPosition.z; }
    void Passes(float seconds, bool unattended = false) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) session->Pass(unattended);
    }

    app::AppOptions options;
    SimulatedChannel channel;
    std::unique_ptr<app::Session> session;
    GameManager* game = nullptr;
};

TEST_F(GameLoopTest, TheRaceWaitsUnderAnInterstitialAndGoesOnOnceClosed) {
    Passes(0.5f);
    const float z = BallZ();
    const double t = eng::Time::time();
    EXPECT_GT(z, -1e9f);

    channel.ReciveMessageFromHost(SendAndroid::ShowInterVideo, "");
    Passes(3);
    EXPECT_TRUE(eng::Application::isPaused(eng::PauseReason::Covered));
    EXPECT_FLOAT_EQ(BallZ(), z);
    EXPECT_DOUBLE_EQ(eng::Time::time(), t);
    EXPECT_EQ(game->gameState, GameState::Playing);

    channel.CloseInterstitial();
    Passes(0.5f);
    EXPECT_FALSE(eng::Application::isPaused());
    EXPECT_GT(BallZ(), z);
    EXPECT_GT(eng::Time::time(), t);
}

TEST_F(GameLoopTest, TheRaceWaitsUnderAVideoUntilItEnds) {
    Passes(0.2f);
    const float z = BallZ();
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    Passes(SimulatedChannel::Pacing{}.videoLength - 0.5f);
    EXPECT_TRUE(channel.State().videoPlaying);
    EXPECT_FLOAT_EQ(BallZ(), z);
    Passes(1);
    EXPECT_FALSE(channel.State().videoPlaying);
    EXPECT_GT(BallZ(), z);
}

TEST_F(GameLoopTest, WithNobodyAtTheScreenAnInterstitialClosesItself) {
    channel.ReciveMessageFromHost(SendAndroid::ShowInterVideo, "");
    Passes(app::Session::kUnattendedInterstitial - 0.1f, true);
    EXPECT_TRUE(channel.State().interstitialShowing);
    Passes(0.2f, true);
    EXPECT_FALSE(channel.State().interstitialShowing);
    EXPECT_FALSE(eng::Application::isPaused());
}

TEST_F(GameLoopTest, CoveringAndTheBackgroundPauseOnceAndResumeWhenBothAreGone) {
    int pauses = 0, resumes = 0;
    struct Listener : eng::Component {
        int *p = nullptr, *r = nullptr;
        void OnApplicationPause(bool paused) override { ++*(paused ? p : r); }
    };
    auto& l = scene().CreateObject("Listener").AddComponent<Listener>();
    l.p = &pauses;
    l.r = &resumes;
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    session->Pass(false);
    eng::Application::SetPaused(eng::PauseReason::Background, true);
    channel.SkipVideo();
    session->Pass(false);
    EXPECT_TRUE(eng::Application::isPaused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    eng::Application::SetPaused(eng::PauseReason::Background, false);
    EXPECT_EQ(resumes, 1);
}

}  // namespace
