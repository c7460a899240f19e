// The shared frame loop: real time into whole game frames, pauses, and when a host draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/FrameLoop.h"
#include "engine/Application.h"
#include "engine/Scene.h"
#include "tests/support/GameWorld.h"

namespace {

// Stands in for the window: a test sets what PumpEvents and Draw return, and reads back the modes
// drawn and the number of presents.
class CountingHost : public app::FrameHost {
public:
    bool PumpEvents() override { return open; }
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
    // Builds a loop whose step counts instead of playing the game. It also advances
    // session->frames, because the real step is replaced and frameLimit would otherwise never be
    // reached. The lambda captures the fixture, not the local loop, so returning the loop by value
    // leaves it valid.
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
    const Case cases[] = {
        {{1.0 / 120, 1.0 / 120}, 1},  // halves add up
        {{1.0 / 30}, 2},
        {{0.01, 0.01, 0.01}, 1},  // 30 ms: one frame, 13 ms carried
        {{5.0}, 15},              // a five-second stall plays a quarter second
        {{-1.0, 1.0 / 60}, 1},    // a clock going back adds nothing
    };
    // A new loop for each case, so time carried over from one case cannot leak into the next.
    for (const Case& c : cases) {
        steps = 0;
        app::FrameLoop loop = Loop(app::FrameMode::Paced);
        // The extra nanosecond keeps rounding from leaving a sum just under a whole frame: 1/120
        // twice must reach 1/60 and give one step.
        for (double s : c.seconds) loop.Frame(s + 1e-9);
        EXPECT_EQ(steps, c.steps) << c.seconds.size() << " frames from " << c.seconds.front() << " s";
    }
}

TEST_F(FrameLoopTest, NoGameFrameRunsWhilePausedAndNoneIsMadeUpAfterwards) {
    app::FrameLoop loop = Loop(app::FrameMode::Paced);
    loop.Frame(0.1);
    EXPECT_EQ(steps, 6);
    eng::Application::SetPaused(eng::PauseReason::Background, true);
    // A full second passes while paused. If it were stored up, the next call would run many steps
    // instead of the single one that takes the count from 6 to 7.
    loop.Frame(1.0);
    EXPECT_EQ(steps, 6);
    eng::Application::SetPaused(eng::PauseReason::Background, false);
    loop.Frame(1.0 / 60 + 1e-9);
    EXPECT_EQ(steps, 7) << "the 4 ms left before the pause are gone, not carried over it";
}

TEST_F(FrameLoopTest, EachModeStepsAndDrawsAsItSays) {
    session->frameLimit = 3;
    {
        app::FrameLoop loop = Loop(app::FrameMode::Settled);
        // Counting starts at 1 because the call that returns false plays a frame too: two calls
        // return true, the third ends the loop, which makes 3.
        int frames = 1;
        while (loop.Frame(0)) ++frames;
        EXPECT_EQ(frames, 3);
        EXPECT_EQ(steps, 3) << "one game frame per display frame, whatever the clock says";
        EXPECT_EQ(host.modes, std::vector{app::FrameMode::Settled}) << "only the last frame is drawn";
    }
    // session->frames already stands at 3, so the limit is lifted before the next loops run.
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
    // 0.02 s is more than 1/60 s, so a game frame is due, yet Draw answers false and the present
    // count stays at 2.
    paced.Frame(0.02);
    EXPECT_EQ(host.presented, 2);
    EXPECT_EQ(paced.drawnFrames(), 0);
    host.open = false;
    const int before = steps;
    // A whole second would be worth many steps, but PumpEvents answers false first and Frame
    // returns without playing any.
    EXPECT_FALSE(paced.Frame(1));
    EXPECT_EQ(steps, before) << "a closed window plays no further frame";
}

}  // namespace
