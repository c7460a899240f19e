/*
 * Turns pointer, key and wheel events into state that can be polled during a frame. Held flags
 * last until the opposite event, while down and up flags and the wheel total last until EndFrame,
 * which must therefore run after the frame's reads. The pointer and the key stick are stored apart
 * and merged in the mouse button queries and touchCount.
 */
#include "engine/Input.h"

#include <cmath>

namespace eng {

namespace {
struct InputState {
    bool held = false, down = false, up = false;
    bool stickHeld = false, stickDown = false, stickUp = false;
    Vec2 position{};
    Vec2 stick{};
    float wheel = 0;
    bool keyboard = false;
    std::set<KeyCode> keysDown, keysHeld;
};
InputState& S() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && (S().down || S().stickDown); }
bool Input::GetMouseButton(int button) { return button == 0 && (S().held || S().stickHeld); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && (S().up || S().stickUp); }
Vec2 Input::mousePosition() { return S().position; }
int Input::touchCount() { return (S().held || S().stickHeld) ? 1 : 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return S().keysHeld.count(key) > 0; }

bool Input::pointerPressed() { return S().down; }
bool Input::pointerHeld() { return S().held; }
bool Input::pointerReleased() { return S().up; }

void Input::PointerDown(Vec2 screen) {
    auto& s = S();
    s.position = screen;
    // A repeated press while held is no new press. A press and release within one frame leaves
    // both down and up set, so a quick tap is still seen.
    if (!s.held) s.down = true;
    s.held = true;
}

void Input::PointerMove(Vec2 screen) { S().position = screen; }

void Input::PointerUp(Vec2 screen) {
    auto& s = S();
    s.position = screen;
    if (s.held) s.up = true;
    s.held = false;
}

bool Input::keyboardPresent() { return S().keyboard; }
void Input::SetKeyboardPresent(bool present) { S().keyboard = present; }

void Input::KeyDown(KeyCode key) {
    auto& s = S();
    s.keyboard = true;
    // Must be tested before the key joins keysHeld, so that key repeat does not count as a new
    // press.
    if (!s.keysHeld.count(key)) s.keysDown.insert(key);
    s.keysHeld.insert(key);
}

void Input::KeyUp(KeyCode key) { S().keysHeld.erase(key); }

void Input::SetKeyStick(Vec2 deflection) {
    auto& s = S();
    const bool active = deflection.x != 0 || deflection.y != 0;
    // Edges compare with the old stickHeld, so it is updated afterwards. Turning from (1, 0) to
    // (0, 1) raises neither edge.
    if (active && !s.stickHeld) s.stickDown = true;
    if (!active && s.stickHeld) s.stickUp = true;
    s.stickHeld = active;
    s.stick = deflection;
}

Vec2 Input::keyStick() { return S().stick; }

void Input::Wheel(float notches) {
    // Notches add up within a frame; one NaN would spoil the whole sum.
    if (std::isfinite(notches)) S().wheel += notches;
}

float Input::mouseScrollDelta() { return S().wheel; }

void Input::EndFrame() {
    auto& s = S();
    s.down = s.up = false;
    s.stickDown = s.stickUp = false;
    s.keysDown.clear();
    s.wheel = 0;
}

void Input::ResetForTests() { S() = InputState{}; }

}  // namespace eng
