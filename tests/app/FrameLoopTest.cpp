// The shared frame loop: real time into whole game frames, pauses, and when a host draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/FrameLoop.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "tests/support/GameWorld.h"

namespace {

// A host without a window: tests set its two flags to steer the loop and read back which modes
// were drawn and how often a frame was shown.
class CountingHost : public app::FrameHost {
public:
    bool PumpEvents() override { return open; }
    // The call is recorded even when it reports nothing drawn; the result tells the loop whether
    // there is a frame to present.
    bool Draw(app::FrameMode mode) override {
        modes.push_back(mode);
        return drawsSomething;
    }
    void Present() override { ++presented; }
    bool open = true;
    bool drawsSomething = true;
    std::vector<app::FrameMode> modes;
    int presented = 0;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorldState();
        session = std::make_unique<app::Session>(options, eng::Scene::Current());
    }
    void TearDown() override { testsupport::ResetWorld(); }
    // Replaces the game step with a counter, so no race is played. The step must advance
    // session->frames itself, as the frame limit is counted there. It captures the fixture and not
    // the loop, so the loop can be returned by value.
    app::FrameLoop Loop(app::FrameMode mode) {
        app::FrameLoop loop(*session, host, mode, true);
        loop.step = [this] {
            ++steps;
            ++session->frames;
        };
        return loop;
    }

    app::AppOptions options;
    std::unique_ptr<app::Session> session;
    CountingHost host;
    int steps = 0;
};

TEST_F(FrameLoopTest, PacedRealTimeBecomesWholeGameFramesWithTheRestCarriedAndStallsCapped) {
    struct Case {
        std::vector<double> seconds;
        int steps;
    };
    // A game frame is 1/60 s, about 16.7 ms. Three times 10 ms gives one frame with about 13.3 ms
    // over, and the cap of 0.25 s gives 0.25 * 60 = 15 frames.
    const Case cases[] = {
        {{1.0 / 120, 1.0 / 120}, 1},  // halves add up
        {{1.0 / 30}, 2},
        {{0.01, 0.01, 0.01}, 1},  // 30 ms: one frame, 13 ms carried
        {{5.0}, 15},              // a five-second stall plays a quarter second
        {{-1.0, 1.0 / 60}, 1},    // a clock going back adds nothing
    };
    for (const Case& c : cases) {
        steps = 0;
        // A new loop per case, so no remainder is carried from the case before.
        app::FrameLoop loop = Loop(app::FrameMode::Paced);
        // The extra nanosecond keeps a sum that should be exactly one frame from rounding to just
        // below it and losing a step.
        for (double s : c.seconds) loop.Frame(s + 1e-9);
        EXPECT_EQ(steps, c.steps) << c.seconds.size() << " frames from " << c.seconds.front() << " s";
    }
}

TEST_F(FrameLoopTest, NoGameFrameRunsWhilePausedAndNoneIsMadeUpAfterwards) {
    app::FrameLoop loop = Loop(app::FrameMode::Paced);
    loop.Frame(0.1);
    EXPECT_EQ(steps, 6);
    eng::Application::SetPaused(eng::PauseReason::Background, true);
    // Unpaused, this second would be worth fifteen steps even after the cap.
    loop.Frame(1.0);
    EXPECT_EQ(steps, 6);
    eng::Application::SetPaused(eng::PauseReason::Background, false);
    loop.Frame(1.0 / 60 + 1e-9);
    EXPECT_EQ(steps, 7) << "the 4 ms left before the pause are gone, not carried over it";
}

TEST_F(FrameLoopTest, PausedByThePlayerEachDisplayFrameIsAnInterfaceFrameAndNoGameFrame) {
    struct Panel : eng::Component {
        int frames = 0;
        void OnPausedFrame() override { ++frames; }
    };
    for (const app::FrameMode mode : {app::FrameMode::Paced, app::FrameMode::EveryFrame}) {
        // Called by hand so that each mode gets a new world and session; the matching TearDown
        // ends the loop body.
        SetUp();
        auto& panel = eng::Scene::Current().CreateObject("PausePanel").AddComponent<Panel>();
        // Ticks the scene directly, past the loop, so that the panel has started before the pause.
        eng::Scene::Current().Tick();  // started
        steps = 0;
        app::FrameLoop loop = Loop(mode);
        eng::Application::SetPaused(eng::PauseReason::Player, true);
        // Half a second would be many game frames, yet the panel gets one call per display frame:
        // three calls, whatever time they stand for.
        for (int i = 0; i < 3; ++i) loop.Frame(0.5);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(panel.frames, 3) << "the pause panel answers";
        // Hidden as well: nothing at all runs.
        eng::Application::SetPaused(eng::PauseReason::Background, true);
        loop.Frame(0.5);
        EXPECT_EQ(panel.frames, 3);
        eng::Application::SetPaused(eng::PauseReason::Background, false);
        eng::Application::SetPaused(eng::PauseReason::Player, false);
        // Both reasons are lifted by now. One frame's time gives one step, so the two paused
        // seconds were not saved up.
        loop.Frame(1.0 / 60 + 1e-9);
        EXPECT_EQ(steps, 1);
        TearDown();
    }
}

TEST_F(FrameLoopTest, EachModeStepsAndDrawsAsItSays) {
    session->frameLimit = 3;
    {
        app::FrameLoop loop = Loop(app::FrameMode::Settled);
        // Starts at 1 because the call that returns false plays a frame too: true, true, false
        // makes three.
        int frames = 1;
        while (loop.Frame(0)) ++frames;
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(steps, 3) << "one game frame per display frame, whatever the clock says";
        EXPECT_EQ(host.modes, std::vector{app::FrameMode::Settled}) << "only the last frame is drawn";
    }
    // Lifts the limit, which the three frames already played would otherwise have reached.
    session->frameLimit = -1;
    host.modes.clear();
    host.presented = 0;
    app::FrameLoop every = Loop(app::FrameMode::EveryFrame);
    every.Frame(0);
    every.Frame(0);
    EXPECT_EQ(host.modes.size(), 2u);
    EXPECT_EQ(host.presented, 2);
    // Paced, a frame the host does not draw is not presented.
    host.drawsSomething = false;
    app::FrameLoop paced = Loop(app::FrameMode::Paced);
    // 20 ms is enough for a game frame, so the missing present comes from the host's answer and
    // not from a lack of time.
    paced.Frame(0.02);
    EXPECT_EQ(host.presented, 2);
    EXPECT_EQ(paced.drawnFrames(), 0);
    host.open = false;
    const int before = steps;
    // The second passed in would be worth fifteen steps if the window were still open.
    EXPECT_FALSE(paced.Frame(1));
    EXPECT_EQ(steps, before) << "a closed window plays no further frame";
}

// A loop nobody paces runs on its own clock, a pass a frame, paused ones too; a paced loop's real
// time is the display's.
TEST_F(FrameLoopTest, UnpacedFramesAreTheRealTimeOnTheLoopsClock) {
    // While this clock lives, real time is read from the session's pass count, which is why the
    // test resets passes for each mode.
    const app::LoopClock clock(*session);
    for (const app::FrameMode mode : {app::FrameMode::Settled, app::FrameMode::EveryFrame, app::FrameMode::Paced}) {
        SCOPED_TRACE(static_cast<int>(mode));
        session->passes = 0;
        app::FrameLoop loop = Loop(mode);
        loop.Begin();
        loop.Frame(0.5);
        eng::Application::SetPaused(eng::PauseReason::Background, true);
        loop.Frame(0.5);
        eng::Application::SetPaused(eng::PauseReason::Background, false);
        // Begin, the running frame and the paused one make three passes; the 0.5 s handed to them
        // does not count. Paced, the loop adds none.
        const long passes = mode == app::FrameMode::Paced ? 0 : 3;
        EXPECT_EQ(session->passes, passes);
        EXPECT_DOUBLE_EQ(eng::Time::realtimeSinceStartup(), static_cast<double>(passes) * eng::Time::kFrame);
    }
}

}  // namespace
