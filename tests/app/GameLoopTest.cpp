// The frame loop under the simulated channel's full-screen adverts and the player's own pause:
// the race waits beneath them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameLoop.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SendAndroid.h"
#include "sdk/SimulatedChannel.h"
#include "tests/support/GameWorld.h"

namespace {

// Plays the real game scene with the simulated channel behind it. SetUp leaves a race in progress,
// and the tests then move it on one session pass at a time, so an advert's length is measured in
// passes and not in waiting.
class GameLoopTest : public ::testing::Test {
protected:
    // The order matters: consent, channel and saved login flag have to be in place before the game
    // loads, or it could stop at a panel and not reach the race. A failed assertion here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        testsupport::ResetWorldState();
        channel.Agree();  // the first launch's consent step, answered
        NimboSDKInterface::UseAndroid(channel);
        eng::Screen::SetSize(540, 960);
        eng::PlayerPrefs::SetInt("fly_gaming", 1);  // past the login panel
        channel.Agree();                            // and the channel's consent
        session = std::make_unique<app::Session>(options, scene());
        // The session only points at the fixture's channel, the same one the game's SDK calls go
        // to, so both see one advert state.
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
        // The key stick is global input state; left held up, it would steer whatever runs next.
        eng::Input::SetKeyStick({});
        testsupport::ResetWorld();
    }

    static eng::Scene& scene() { return eng::Scene::Current(); }
    float BallZ() const { return scene().Find("Player")->transform().localPosition.get().z; }
    // Sixty passes to a second, cut to a whole number: 0.5 s is 30 passes. With unattended set,
    // the session closes an interstitial by itself after a while.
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
    // Attended passes, so the advert stays up for the whole three seconds until the test closes
    // it.
    Passes(3);
    EXPECT_TRUE(eng::Application::isPaused(eng::PauseReason::Covered));
    EXPECT_FLOAT_EQ(BallZ(), z);
    // Game time must not move at all, while the state stays Playing: the race is held, not ended.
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
    // Stops half a second short of the default video length, so the video must still be running.
    Passes(SimulatedChannel::Pacing{}.videoLength - 0.5f);
    EXPECT_TRUE(channel.State().videoPlaying);
    EXPECT_FLOAT_EQ(BallZ(), z);
    // Crosses the end of the video and leaves about half a second for the ball to move.
    Passes(1);
    EXPECT_FALSE(channel.State().videoPlaying);
    EXPECT_GT(BallZ(), z);
}

TEST_F(GameLoopTest, WithNobodyAtTheScreenAnInterstitialClosesItself) {
    channel.ReciveMessageFromHost(SendAndroid::ShowInterVideo, "");
    // The two stretches lie on either side of the limit: 0.1 s before it the advert is still up,
    // 0.1 s after it is gone.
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
        // Counts into p when told of a pause and into r when told of a resume.
        void OnApplicationPause(bool paused) override { ++*(paused ? p : r); }
    };
    auto& l = scene().CreateObject("Listener").AddComponent<Listener>();
    l.p = &pauses;
    l.r = &resumes;
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    // Gives the session a pass to take the advert's cover into account before the second reason is
    // added.
    session->Pass(false);
    eng::Application::SetPaused(eng::PauseReason::Background, true);
    // Ends the cover while the background still holds the game, so listeners must not hear a
    // resume yet.
    channel.SkipVideo();
    session->Pass(false);
    EXPECT_TRUE(eng::Application::isPaused());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);
    eng::Application::SetPaused(eng::PauseReason::Background, false);
    // The resume is heard within the SetPaused call that clears the last reason; no pass is
    // needed.
    EXPECT_EQ(resumes, 1);
}

// A headless run keeps its own real time, a frame's worth a pass, covered by an advert or not:
// on a loaded machine, where a frame takes long on the wall clock, the same run plays.
TEST_F(GameLoopTest, HeadlessRealTimeIsTheLoopsOwnWhateverTheMachinesClock) {
    // Notes the real time each game frame sees, through a pointer to a list the test owns.
    struct Probe : eng::Component {
        std::vector<double>* seen = nullptr;
        void Update() override { seen->push_back(eng::Time::realtimeSinceStartup()); }
    };
    double wall = 0;
    std::vector<std::vector<double>> runs;
    for (const double perRead : {0.0, 5.0}) {  // a quiet machine, and one where every look costs 5 s
        SCOPED_TRACE(perRead);
        // Each run starts from a newly built world, the first included. The old Probe also has to
        // go before runs grows, since growing can move the list it points to.
        TearDown();
        SetUp();
        // Each read moves this clock on by perRead, so with 5.0 two looks in a row are five
        // seconds apart. A loop that used it would give different times in the two runs.
        eng::Time::SetRealtimeSource([&wall, perRead] { return wall += perRead; });
        auto& seen = runs.emplace_back();
        scene().CreateObject("Probe").AddComponent<Probe>().seen = &seen;
        channel.ReciveMessageFromHost(SendAndroid::ShowInterVideo, "");  // covers the first second
        session->frameLimit = 30;
        app::RunHeadless(*session);
        // Thirty updates despite the advert: the passes spent under it do not use up the frame
        // limit.
        ASSERT_EQ(seen.size(), 30u);
        // Real time went on during the covered passes, so the first game frame already sees a time
        // beyond the advert's length.
        EXPECT_GT(seen.front(), app::Session::kUnattendedInterstitial) << "the covered passes took no time";
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_DOUBLE_EQ(seen[i] - seen[i - 1], eng::Time::kFrame);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The source set for the second run adds 5 per read, so from zero the first read gives exactly
    // 5. Any other value would mean RunHeadless had left its own clock installed.
    wall = 0;
    EXPECT_EQ(eng::Time::realtimeSinceStartup(), 5.0) << "the machine's clock is not back";
    // The source holds a reference to the local wall, so it must be removed before this function
    // returns.
    eng::Time::SetRealtimeSource({});
}

// Adds taps and key presses that go through the input system and the loop, so that the pause is
// reached the way a player reaches it.
class PlayersPauseTest : public GameLoopTest {
protected:
    // A finger on a button, pressed and lifted over two passes of the loop.
    void TapOn(const char* name) {
        // A failed assertion in this helper leaves only the helper; the test is marked as failed
        // but its next lines still run.
        const eng::GameObject* o = scene().Find(name);
        ASSERT_NE(o, nullptr) << name;
        const auto at = eng::EventSystem::ScreenCenter(*o);
        ASSERT_TRUE(at.has_value());
        // The hit must be the named object itself, so a tap that would land on something in front
        // of it fails here with a clear message.
        ASSERT_EQ(eng::EventSystem::HitTest(scene(), *at), o) << name << " is covered";
        eng::Input::PointerDown(*at);
        session->Pass(false);
        eng::Input::PointerUp(*at);
        session->Pass(false);
    }
    // One pass sees the key go down, so a call is a single press; the release is left for
    // whichever pass comes next.
    void Key(eng::KeyCode k) {
        eng::Input::KeyDown(k);
        session->Pass(false);
        eng::Input::KeyUp(k);
    }
    static bool PanelShown() {
        // A hidden panel is inactive and a plain search might miss it. Being active in the
        // hierarchy also covers a hidden parent, and a panel that does not exist counts as not
        // shown.
        const eng::GameObject* p = scene().FindIncludingInactive("PausePanel");
        return p && p->activeInHierarchy();
    }
};

TEST_F(PlayersPauseTest, TenSecondsOfRealTimeAndATripToTheBackgroundMoveNothingAndPayNothing) {
    struct Listener : eng::Component {
        int heard = 0;
        void OnApplicationPause(bool) override { ++heard; }
    };
    auto& listener = scene().CreateObject("Listener").AddComponent<Listener>();
    Passes(0.5f);
    TapOn("PauseBtn");
    ASSERT_TRUE(eng::Application::isPaused(eng::PauseReason::Player));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(listener.heard, 0) << "the player's pause is no trip away";
    const float z = BallZ();
    const double t = eng::Time::time();
    // The saved coins and the gold of the current run are held separately, and neither may change
    // during the wait.
    const int coin = eng::PlayerPrefs::GetInt("Coin", 0);
    const int runGold = game->CurrentCollectedCoin;

    using Clock = std::chrono::steady_clock;
    // Really waits ten seconds on the machine's clock, so that anything in the game that reads the
    // wall clock and not game time would show.
    const auto start = Clock::now();
    bool wentAway = false;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        // Happens once, about halfway, so that there is paused time both before and after the
        // trip.
        if (!wentAway && Clock::now() - start > std::chrono::seconds(5)) {
            wentAway = true;
            eng::Application::SetPaused(eng::PauseReason::Background, true);
            session->Pass(false);
            eng::Application::SetPaused(eng::PauseReason::Background, false);
            // Coming back may bring up an interstitial. It is closed so that the player's pause is
            // the only reason left for the check after the loop.
            if (channel.State().interstitialShowing) channel.CloseInterstitial();
        }
        session->Pass(false);
        // About one display frame, to keep the wait from spinning at full speed.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_TRUE(eng::Application::pausedByPlayerOnly()) << "back from the background, still paused";
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(BallZ(), z);
    EXPECT_DOUBLE_EQ(eng::Time::time(), t);
    EXPECT_EQ(game->CurrentCollectedCoin, runGold);
    EXPECT_EQ(game->gameState, GameState::Playing);

    // The button has to be hit and answered while the game is still paused, which needs the
    // interface to run without game frames.
    TapOn("ResumeBtn");
    EXPECT_FALSE(eng::Application::isPaused());
    EXPECT_FALSE(PanelShown());
    // One pause and one resume from the background trip; opening and leaving the player's own
    // pause adds nothing.
    EXPECT_EQ(listener.heard, 2) << "only the trip to the background was heard";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin", 0), coin);
    EXPECT_FALSE(channel.State().interstitialShowing);
    Passes(0.2f);
    EXPECT_GT(BallZ(), z);
}

TEST_F(PlayersPauseTest, PTogglesThePauseOnlyDuringARunAndBackGoesOn) {
    Key(eng::KeyCode::P);
    EXPECT_TRUE(eng::Application::pausedByPlayerOnly());
    const double t = eng::Time::time();
    // Thirty more passes without another key press: the pause has to hold by itself.
    Passes(0.5f);
    EXPECT_DOUBLE_EQ(eng::Time::time(), t);
    Key(eng::KeyCode::P);
    EXPECT_FALSE(eng::Application::isPaused());
    Passes(0.1f);
    EXPECT_GT(eng::Time::time(), t);
    // The back key closes the panel and goes on; it does not leave the game.
    Key(eng::KeyCode::P);
    Key(eng::KeyCode::Escape);
    EXPECT_FALSE(eng::Application::isPaused());
    // Escape must be used up by the panel; the same press may not also ask the scene to quit.
    EXPECT_FALSE(scene().quitRequested());

    // After the run the key does nothing.
    game->flow.SetForTests(GameState::none);
    // The state was set by hand, so the run has not really finished, but the key must go by the
    // state alone.
    Key(eng::KeyCode::P);
    EXPECT_FALSE(eng::Application::isPaused());
}

// P pressed while the thumb steers: the stick lets go, so its circle is not left drawn under
// "已暂停", and after 继续 the ball is not steered by a finger that has long left.
TEST_F(PlayersPauseTest, APauseMidDragLetsGoOfTheStick) {
    // Drops the upward stick that SetUp holds, so that the direction read at the end can only come
    // from the finger.
    eng::Input::SetKeyStick({});
    eng::GameObject* stickObject = nullptr;
    // Searches from the roots and includes inactive children, as the stick has no name to look up
    // here.
    for (auto& root : scene().roots())
        if (auto* s = root->GetComponentInChildren<eng::Joystick>(true)) stickObject = &s->gameObject();
    ASSERT_NE(stickObject, nullptr);
    const auto* stick = stickObject->GetComponent<eng::Joystick>();
    const auto at = eng::EventSystem::ScreenCenter(*stickObject);
    ASSERT_TRUE(at);
    eng::Input::PointerDown(*at);
    session->Pass(false);
    // Moves 60 units away from the press point, far enough to count as a drag, which the assertion
    // below confirms before the pause is tried.
    eng::Input::PointerMove({at->x, at->y - 60});
    session->Pass(false);
    ASSERT_TRUE(stick->dragging());
    Key(eng::KeyCode::P);
    ASSERT_TRUE(eng::Application::pausedByPlayerOnly());
    EXPECT_FALSE(stick->dragging()) << "the circle would stay drawn under the pause";
    Key(eng::KeyCode::P);
    // The finger is still down after the resume. This pass must not pick the old press up again as
    // a new drag.
    session->Pass(false);
    EXPECT_FALSE(stick->dragging());
    EXPECT_EQ(stick->Direction(), (eng::Vec2{0, 0}));
    // Lifts the finger at last, so that no pressed pointer is left in the shared input state.
    eng::Input::PointerUp({at->x, at->y - 60});
    session->Pass(false);
}

}  // namespace

namespace {

// The line --frame-stats prints must name the frame a player felt and where its time went, or a
// hitch is hunted in the wrong place.
TEST(FrameStats, TheWorstFrameIsNamedWithItsSplitAndEveryHitchIsListed) {
    // Frames count from 0, so the loop adds 0 to 19 and the stall is frame 20. The four parts are
    // events, logic, draw and present, and add up to the total: 0.2 + 0.3 + 1.5 + 18.0 = 20.0. Of
    // the 23 frames twenty take 4 ms, so the median is 4 and the limit 12 ms.
    app::FrameStats stats;
    for (int i = 0; i < 20; ++i) stats.Add(4.0, {0.1, 0.5, 1.4, 2.0});
    stats.Add(20.0, {0.2, 0.3, 1.5, 18.0});  // frame 20: the driver stalls
    stats.Add(12.5, {0.1, 9.0, 1.4, 2.0});   // frame 21: just over 3x
    stats.Add(12.0, {0.1, 8.5, 1.4, 2.0});   // frame 22: exactly 3x, not a hitch
    const std::string line = stats.Line("test");
    EXPECT_NE(line.find("median 4.00 ms"), std::string::npos) << line;
    EXPECT_NE(line.find("worst 20.00 ms (frame 20: events 0.20, logic 0.30, draw 1.50, present 18.00)"),
              std::string::npos)
        << line;
    // Matching the end of the text also proves that frame 22, at exactly 12.0 ms, is not listed
    // after frame 21.
    EXPECT_TRUE(
        line.ends_with("\nframe-stats: over 3x the median (frame: ms, events/logic/draw/present): 20 (20.0: "
                       "0.2/0.3/1.5/18.0) 21 (12.5: 0.1/9.0/1.4/2.0)"))
        << line;
    // With no frames added there is no median to compare with; the line must still be made,
    // without a list of hitches.
    EXPECT_EQ(app::FrameStats().Line("none").find("over 3x"), std::string::npos);
}

}  // namespace
