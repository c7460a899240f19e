/*
 * Checks the script language from text to effect. ParseScript turns lines into actions and
 * collects errors without stopping; ScriptRunner then plays the actions into a live scene, one
 * BeforeFrame call ahead of each scene tick. The runner tests use a single button that notes the
 * frame of each click, so timing is checked in game frames and not in real time. Screen size,
 * input and game time are global, so the fixture sets them up before a script runs.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace {

using app::ParseScript;
using app::ScriptVerb;

// Thirteen actions come from fifteen lines, since the comment and the blank line make none. The
// sample also holds a Windows line ending, leading spaces and text outside ASCII.
TEST(Script, ParsesEveryAction) {
    const auto s = ParseScript(
        "# a comment\n"
        "\n"
        "at 1.5 tap Canvas/PlayButton\n"
        "tap-point 540 960\n"
        "press 10 20\n"
        "drag 30.5 40\n"
        "release 50 60\r\n"
        "type 池塘 小青蛙\n"
        "key Escape\n"
        "pause\n"
        "resume\n"
        "message {\"type\":5,\"msg\":\"1\"}\n"
        "  wait 2\n"
        "quit\n"
        "consent decline\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.actions.size(), 13u);
    const auto& a = s.actions;
    EXPECT_EQ(a[0].verb, ScriptVerb::Tap);
    EXPECT_DOUBLE_EQ(a[0].at, 1.5);
    EXPECT_EQ(a[0].text, "Canvas/PlayButton");
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].verb, ScriptVerb::TapPoint);
    EXPECT_EQ(a[1].point, (eng::Vec2{540, 960}));
    // -1 marks an action with no "at" time, which keeps it apart from one set for time 0.
    EXPECT_DOUBLE_EQ(a[1].at, -1);
    EXPECT_EQ(a[3].point, (eng::Vec2{30.5f, 40}));
    EXPECT_EQ(a[4].verb, ScriptVerb::Release);
    // The rest of the line is one argument, so the space inside the text must survive; the JSON
    // message below relies on the same rule.
    EXPECT_EQ(a[5].text, "池塘 小青蛙");
    EXPECT_EQ(a[6].text, "Escape");
    EXPECT_EQ(a[7].verb, ScriptVerb::Pause);
    EXPECT_EQ(a[9].text, "{\"type\":5,\"msg\":\"1\"}");
    EXPECT_DOUBLE_EQ(a[10].seconds, 2);
    EXPECT_EQ(a[11].verb, ScriptVerb::Quit);
    EXPECT_EQ(a[12].verb, ScriptVerb::Consent);
    EXPECT_EQ(a[12].text, "decline");
}

TEST(Script, MalformedLinesAreSkippedWithTheirLineNumber) {
    // Missing arguments, extra ones, unknown verbs, words for numbers, negative times, and nan and
    // inf, which many number parsers accept.
    const char* bad[] = {
        "jump 1 2",    "tap",       "tap-point 1",     "press x 2",    "drag 1 2 3",
        "wait",        "wait -1",   "wait soon",       "at tap Start", "at -2 tap Start",
        "at 1",        "pause now", "quit 3",          "key",          "key Left Right",
        "type",        "message",   "tap-point nan 2", "at inf quit",  "consent",
        "consent yes",
    };
    for (const char* line : bad) {
        const auto s = ParseScript(std::string("wait 1\n") + line + "\nquit\n");
        ASSERT_EQ(s.errors.size(), 1u) << line;
        // rfind with position 0 tests that the message starts with this text.
        EXPECT_EQ(s.errors[0].rfind("line 2: ", 0), 0u) << s.errors[0];
        ASSERT_EQ(s.actions.size(), 2u) << line;
        EXPECT_EQ(s.actions[1].verb, ScriptVerb::Quit);
    }
}

// A scene with one button: the runner taps it over two frames, in time order.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::ResetForTests();
        eng::Input::ResetForTests();
        eng::Time::ResetForTests();
        eng::Screen::SetSize(540, 960);
        eng::Scene& scene = eng::Scene::Current();
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<eng::RectTransform>();
        canvas.AddComponent<eng::Canvas>();
        auto& b = canvas.AddChild("Go");
        // Centred on the canvas, so the canvas point 540 960 used by the scripts falls on the
        // button.
        b.AddComponent<eng::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 200});
        b.AddComponent<eng::Image>();
        // Stores the frame number rather than a count, so tests can check when a tap landed.
        b.AddComponent<eng::Button>().onClick.AddListener([this] { clickedAt.push_back(eng::Time::frameCount()); });
    }
    void Run(app::ScriptRunner& runner, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The runner goes first so that the input it feeds in is seen by the tick of the same
            // frame.
            runner.BeforeFrame(eng::Scene::Current());
            eng::Scene::Current().Tick();
        }
    }
    std::vector<long> clickedAt;
};

TEST_F(ScriptRunnerTest, TapsByNameAndByPointAtTheirTimes) {
    app::ScriptRunner runner(ParseScript("at 0.5 tap Go\ntap-point 540 960\nwait 1\ntap Canvas/Go\n"));
    Run(runner, 200);
    ASSERT_EQ(clickedAt.size(), 3u);
    // 0.5 s at 60 frames a second is frame 30; the tap is spread over frames, so the click may
    // come up to three later.
    EXPECT_GE(clickedAt[0], 30);
    EXPECT_LE(clickedAt[0], 33);
    EXPECT_GT(clickedAt[1], clickedAt[0]);
    // "wait 1" puts at least 60 frames between the second and third clicks.
    EXPECT_GE(clickedAt[2] - clickedAt[1], 60);
    EXPECT_TRUE(runner.finished());
}

TEST_F(ScriptRunnerTest, BadTargetsAreLoggedAndTheScriptGoesOn) {
    eng::ScopedLogCapture log;
    app::ScriptRunner runner(ParseScript("tap Nowhere\nkey Hyper\ntype hello\ntap Go\nmessage {}\nquit\n"));
    Run(runner, 20);
    EXPECT_TRUE(log->Contains("Nowhere"));
    EXPECT_TRUE(log->Contains("Hyper"));
    EXPECT_TRUE(log->Contains("no text field"));
    // Three bad actions come before the good tap, so its single click shows that none of them
    // stopped the script.
    EXPECT_EQ(clickedAt.size(), 1u);
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_TRUE(eng::Scene::Current().quitRequested());
    const auto messages = eng::MessageQueue::Drain();
    // A tick may already have delivered the message, so an empty queue is accepted; if something
    // is left, the last entry must be addressed to OrbReceive.
    EXPECT_TRUE(messages.empty() || messages.back().object == "OrbReceive");
}

TEST(ScriptRunner, CanvasPointsFollowTheLetterbox) {
    eng::Screen::SetSize(1080, 2400);  // taller than 9:16: bars above and below
    // A 1080 wide screen fits a picture 1920 high. The other 480 pixels split into two bars of
    // 240, so canvas y 0 lands on screen y 240.
    const eng::Vec2 p = app::ScriptRunner::ToScreen({540, 0});
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 240);
    eng::Screen::SetSize(540, 960);
    // This screen is exactly 9:16 at half the canvas size, so there are no bars and the far corner
    // is simply halved.
    EXPECT_EQ(app::ScriptRunner::ToScreen({1080, 1920}), (eng::Vec2{540, 960}));
}

}  // namespace
