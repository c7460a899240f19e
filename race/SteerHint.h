#pragma once
// A hint on the race display for newcomers: in the first runs, until the player first steers, it
// tells them to hold and drag upwards (or the arrow keys, where there is a keyboard), since the ball
// sinks unless steered. It only shows text;
// the race runs by the same rules with or without it.
//
// Kept in the preference store under kShownRuns: how many runs showed it, or kRuns once the
// player has steered, after which it never shows again.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Widgets.h"

class SteerHint : public eng::Component {
public:
    static constexpr const char* kShownRuns = "steer_hint_runs";
    static constexpr int kRuns = 3;
    static constexpr float kSteered = 0.3f;  // a deflection this large counts as steering
    // With a keyboard at hand the hint names the arrow keys too.
    static constexpr const char* kKeyboardText = "拖动或按方向键↑，保持飞行";

    // Wired by the scene; the stick is found in the scene when unset.
    eng::Handle<eng::Joystick> stick;
    eng::Handle<eng::Label> label;
    eng::Handle<eng::Image> plate;

    void Start() override;
    void Update() override;
    bool showing() const { return showing_; }

private:
    void Show(bool on);

    bool counted_ = false;  // this run has been counted
    bool showing_ = false;
    float time_ = 0;
};
