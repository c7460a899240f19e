#pragma once
// The input rules every host with a screen shares, whatever delivers its events (SDL on the
// desktop and Android, the page's events in the browser): the mouse's button or the first finger
// down is the one pointer; a press the overlay takes keeps its moves and its release from the
// game; another finger can still answer the overlay; under a modal overlay keys reach only its
// buttons and the wheel nothing; the arrows and WASD make the key stick; a text field being typed
// in keeps the keys that edit it.
#include <cstdint>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/gl/HostOverlay.h"

namespace eng::gl {

class HostInput {
public:
    // What the screen shows over the game: presses and keys answer it until the next call.
    void SetOverlay(const HostOverlay& overlay) { overlay_ = overlay; }
    const HostOverlay& overlay() const { return overlay_; }

    void MouseDown(Vec2 p);
    void MouseMove(Vec2 p);
    // True when the release reached the game (not the overlay, and after a press of its own).
    bool MouseUp(Vec2 p);
    void FingerDown(int64_t finger, Vec2 p);
    void FingerMove(int64_t finger, Vec2 p);
    // A finger lifted or cancelled; true when its release reached the game.
    bool FingerUp(int64_t finger, Vec2 p);
    // Ends the press under way where it stands, so that a new finger takes the pointer.
    void LetGo(Vec2 p);
    void Wheel(float notches);
    // Whether a press here would reach something (the host shows a hand there).
    bool PressableAt(Scene& scene, Vec2 p) const;

    // A key as the engine names it; false when nobody took it, so the host may leave it to the
    // system (under a modal overlay, or to the field being typed in).
    bool Key(KeyCode code, bool down, bool shift, bool typing);

private:
    void Press(Vec2 p);
    bool Release(Vec2 p);
    void Stick(bool& flag, KeyCode code, bool down);

    HostOverlay overlay_;
    bool grab_ = false;       // the press went to the overlay: so do its moves and release
    bool mouseDown_ = false;  // the mouse's press is the pointer
    int64_t finger_ = -1;     // the touch that is the pointer
    bool left_ = false, right_ = false, up_ = false, down_ = false;
};

}  // namespace eng::gl
