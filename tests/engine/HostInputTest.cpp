// The input rules both hosts share: where a press, a finger, a wheel and a key go, with and without
// the overlay over the game. Each case is a run of events and what the game and the overlay saw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/gl/HostInput.h"

namespace {

using eng::KeyCode;
using eng::Vec2;
using eng::gl::HostInput;

constexpr int kW = 1080, kH = 1920;

// One step of a case: an event, or a change of what the screen shows.
struct Step {
    enum Kind {
        Modal,
        Clear,
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        LetGo,
        Wheel,
        Key,
        KeyUp,
        Typing
    } kind;
    Vec2 at{};
    long finger = 0;
    KeyCode key = KeyCode::Escape;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // In order: the game's press, drag and release (d m u), a key down or up (k+ k-), the key stick
    // deflected or back to rest (s z), the wheel (w), the overlay's button run (B).
    const char* seen;
};

Vec2 Button() {
    const auto l = eng::gl::LayoutOverlay(kW, kH);
    return {l.button.x + l.button.width / 2, l.button.y + l.button.height / 2};
}
constexpr Vec2 kGame{100, 100};  // off the overlay's button

class HostInputTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        eng::Input::ResetForTests();
        eng::Screen::SetSize(kW, kH);
    }
    void TearDown() override { eng::Input::ResetForTests(); }
};

// The game's side, read after each event and cleared as a frame ends.
struct GameSide {
    std::string& log;
    Vec2 position{};
    Vec2 stick{};
    void Read() {
        const Vec2 at = eng::Input::mousePosition(), stickNow = eng::Input::keyStick();
        if (eng::Input::pointerPressed())
            log += "d";
        else if (eng::Input::pointerHeld() && (at.x != position.x || at.y != position.y))
            log += "m";
        if (eng::Input::pointerReleased()) log += "u";
        if (eng::Input::mouseScrollDelta() != 0) log += "w";
        if (stickNow.x != stick.x || stickNow.y != stick.y) log += stickNow.x == 0 && stickNow.y == 0 ? "z" : "s";
        position = at;
        stick = stickNow;
        eng::Input::EndFrame();
    }
};

TEST_P(HostInputTest, GoesWhereThePlayerMeant) {
    HostInput input;
    std::string log;
    bool typing = false;
    GameSide game{log};
    eng::gl::HostOverlay modal;
    modal.modal = true;
    modal.title = "ad";
    modal.buttonText = "关闭";
    modal.onButton = [&log] { log += "B"; };
    for (const Step& s : GetParam().steps) {
        switch (s.kind) {
            case Step::Modal:
                input.SetOverlay(modal);
                break;
            case Step::Clear:
                input.SetOverlay({});
                break;
            case Step::MouseDown:
                input.MouseDown(s.at);
                break;
            case Step::MouseMove:
                input.MouseMove(s.at);
                break;
            case Step::MouseUp:
                input.MouseUp(s.at);
                break;
            case Step::FingerDown:
                input.FingerDown(s.finger, s.at);
                break;
            case Step::FingerMove:
                input.FingerMove(s.finger, s.at);
                break;
            case Step::FingerUp:
                input.FingerUp(s.finger, s.at);
                break;
            case Step::LetGo:
                input.LetGo(s.at);
                break;
            case Step::Wheel:
                input.Wheel(1);
                break;
            case Step::Typing:
                typing = true;
                break;
            case Step::Key:
            case Step::KeyUp: {
                const bool down = s.kind == Step::Key;
                const bool before = eng::Input::GetKey(s.key);
                input.Key(s.key, down, false, typing);
                if (eng::Input::GetKey(s.key) != before) log += down ? "k+" : "k-";
                break;
            }
        }
        game.Read();
    }
    EXPECT_EQ(log, GetParam().seen) << GetParam().name;
    EXPECT_FALSE(eng::Input::pointerHeld()) << GetParam().name << ": no press is left held";
}

std::vector<Case> Cases() {
    const Vec2 b = Button(), g = kGame, g2{200, 300};
    return {
        {"a press on the overlay's button runs it; its drag and release never reach the game",
         {{Step::Modal}, {Step::MouseDown, b}, {Step::MouseMove, g2}, {Step::Clear}, {Step::MouseUp, g}},
         "B"},
        {"with the overlay gone the same press is the game's",
         {{Step::Modal}, {Step::Clear}, {Step::MouseDown, b}, {Step::MouseMove, g2}, {Step::MouseUp, g2}},
         "dmu"},
        {"the overlay laid again takes the next press, even on the game's picture",
         {{Step::Modal}, {Step::MouseDown, g}, {Step::MouseUp, g}},
         ""},
        {"the first finger is the pointer; a second finger reaches only the overlay",
         {{Step::FingerDown, g, 1},
          {Step::Modal},
          {Step::FingerDown, b, 2},
          {Step::FingerUp, b, 2},
          {Step::FingerMove, g2, 1},
          {Step::FingerUp, g2, 1}},
         "dBmu"},
        {"a second finger on the game does nothing to the first one's drag",
         {{Step::FingerDown, g, 1},
          {Step::FingerDown, g2, 2},
          {Step::FingerMove, g2, 2},
          {Step::FingerUp, g2, 2},
          {Step::FingerMove, g2, 1},
          {Step::FingerUp, g2, 1}},
         "dmu"},
        {"letting go ends the press under way, and a new finger takes the pointer",
         {{Step::FingerDown, g, 1},
          {Step::LetGo, g},
          {Step::FingerDown, g2, 9},
          {Step::FingerUp, g, 1},
          {Step::FingerUp, g2, 9}},
         "dudu"},
        {"a release without its press, and a mouse while a finger steers, are nobody's",
         {{Step::MouseUp, g},
          {Step::FingerDown, g, 1},
          {Step::MouseDown, g2},
          {Step::MouseUp, g2},
          {Step::FingerUp, g, 1}},
         "du"},
        {"the wheel turns the game's lists, not under the overlay", {{Step::Wheel}, {Step::Modal}, {Step::Wheel}}, "w"},
        {"the overlay's keys press its button; other keys reach nothing, releases still do",
         {{Step::Key, {}, 0, KeyCode::Up},
          {Step::Modal},
          {Step::Key, {}, 0, KeyCode::Escape},
          {Step::Key, {}, 0, KeyCode::Tab},
          {Step::Key, {}, 0, KeyCode::Return},
          {Step::KeyUp, {}, 0, KeyCode::Up}},
         "k+sBk-z"},
        {"the arrows and WASD make the stick",
         {{Step::Key, {}, 0, KeyCode::A},
          {Step::KeyUp, {}, 0, KeyCode::A},
          {Step::Key, {}, 0, KeyCode::Down},
          {Step::KeyUp, {}, 0, KeyCode::Down}},
         "k+sk-zk+sk-z"},
        {"a field being typed in keeps its keys; Escape, Return and Tab reach the game, releases too",
         {{Step::Key, {}, 0, KeyCode::W},
          {Step::Typing},
          {Step::Key, {}, 0, KeyCode::Space},
          {Step::Key, {}, 0, KeyCode::Backspace},
          {Step::Key, {}, 0, KeyCode::D},
          {Step::Key, {}, 0, KeyCode::Return},
          {Step::KeyUp, {}, 0, KeyCode::W}},
         "k+sk+k-z"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, HostInputTest, ::testing::ValuesIn(Cases()));

}  // namespace
