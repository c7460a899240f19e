/*
 * Turns the mouse and touches into one pointer and keys into engine input, with the overlay asked
 * first. Press asks it once and keeps the answer in grab_; moves consult that flag and Release
 * clears it, so a press stays with whichever side took it. finger_ and mouseDown_ say who owns the
 * pointer, and one being set keeps the other from being set. Keys take a separate path that shares
 * only the overlay with the pointer.
 */
#include "engine/gl/HostInput.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng::gl {

void HostInput::Press(Vec2 p) {
    grab_ = OverlayTakesPress(overlay_, p, Screen::width(), Screen::height());
    if (!grab_) Input::PointerDown(p);
}

// False means the overlay held the press: the game got no PointerDown for it and so gets no
// PointerUp either.
bool HostInput::Release(Vec2 p) {
    if (grab_) {
        grab_ = false;
        return false;
    }
    Input::PointerUp(p);
    return true;
}

void HostInput::MouseDown(Vec2 p) {
    if (finger_ >= 0 || mouseDown_) return;
    mouseDown_ = true;
    Press(p);
}

void HostInput::MouseMove(Vec2 p) {
    if (mouseDown_ && !grab_) Input::PointerMove(p);
}

bool HostInput::MouseUp(Vec2 p) {
    if (!mouseDown_) return false;
    mouseDown_ = false;
    return Release(p);
}

void HostInput::FingerDown(int64_t finger, Vec2 p) {
    // While the mouse holds the pointer finger_ is still -1, so a touch falls to the second branch
    // and can only answer the overlay.
    if (finger_ < 0 && !mouseDown_) {
        finger_ = finger;
        Press(p);
    } else if (finger != finger_) {
        // Another finger while one steers: it can still answer the overlay.
        OverlayTakesPress(overlay_, p, Screen::width(), Screen::height());
    }
}

void HostInput::FingerMove(int64_t finger, Vec2 p) {
    if (finger == finger_ && !grab_) Input::PointerMove(p);
}

bool HostInput::FingerUp(int64_t finger, Vec2 p) {
    if (finger != finger_) return false;
    finger_ = -1;
    return Release(p);
}

// Sends the release now; the old finger's or button's own later release no longer matches and
// returns false.
void HostInput::LetGo(Vec2 p) {
    if (finger_ < 0 && !mouseDown_) return;
    finger_ = -1;
    mouseDown_ = false;
    Release(p);
}

void HostInput::Wheel(float notches) {
    if (!overlay_.modal && notches != 0) Input::Wheel(notches);
}

bool HostInput::PressableAt(Scene& scene, Vec2 p) const {
    return overlay_.modal ? OverlayPressableAt(overlay_, p, Screen::width(), Screen::height())
                          : EventSystem::PressableAt(scene, p);
}

void HostInput::Stick(bool& flag, KeyCode code, bool down) {
    down ? Input::KeyDown(code) : Input::KeyUp(code);
    flag = down;
    // Both axes are rebuilt from the four flags on each change: left and right held together give
    // 1 - 1 = 0, and letting go of right then leaves -1.
    Input::SetKeyStick({(right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f), (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f)});
}

bool HostInput::Key(KeyCode code, bool down, bool shift, bool typing) {
    // Releases always go through, so no key sticks behind an overlay.
    if (down && overlay_.modal) {
        switch (code) {
            case KeyCode::Tab:
                return OverlayTakesKey(overlay_, shift ? OverlayKey::Previous : OverlayKey::Next);
            case KeyCode::Right:
            case KeyCode::Down:
                return OverlayTakesKey(overlay_, OverlayKey::Next);
            case KeyCode::Left:
            case KeyCode::Up:
                return OverlayTakesKey(overlay_, OverlayKey::Previous);
            case KeyCode::Return:
            case KeyCode::Space:
                return OverlayTakesKey(overlay_, OverlayKey::Press);
            default:
                return false;
        }
    }
    const bool always = code == KeyCode::Escape || code == KeyCode::Home || code == KeyCode::Return ||
                        code == KeyCode::Tab || code == KeyCode::Shift;
    // The field being typed in edits with the others; a release still goes through.
    if (typing && !always && down) return false;
    // While typing, a letter's release is passed on to the engine yet reported as not taken, so
    // the host can still leave it to the field.
    const bool taken = always || !typing;
    switch (code) {
        case KeyCode::Left:
        case KeyCode::A:
            Stick(left_, code, down);
            break;
        case KeyCode::Right:
        case KeyCode::D:
            Stick(right_, code, down);
            break;
        case KeyCode::Up:
        case KeyCode::W:
            Stick(up_, code, down);
            break;
        case KeyCode::Down:
        case KeyCode::S:
            Stick(down_, code, down);
            break;
        default:
            down ? Input::KeyDown(code) : Input::KeyUp(code);
            break;
    }
    return taken;
}

}  // namespace eng::gl
