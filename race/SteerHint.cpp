/*
 * Counts the run at its first playing frame, shows the hint if fewer than kRuns were counted
 * before, then pulses it until the stick is pushed far enough.
 */
#include "race/SteerHint.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/GameManager.h"

void SteerHint::Start() {
    if (!stick)
        if (auto* found = eng::Scene::Current().FindObjectOfType<eng::Joystick>(true))
            stick = found->handle<eng::Joystick>();
    Show(false);
}

void SteerHint::Update() {
    const GameManager* game = GameManager::_gameManager;
    const bool playing = game && game->gameState == GameState::Playing;
    if (!playing) {
        Show(false);
        return;
    }
    // Passed once per component, so leaving and re-entering Playing neither counts the run again
    // nor brings the hint back.
    if (!counted_) {
        counted_ = true;
        if (const int shown = eng::PlayerPrefs::GetInt(kShownRuns, 0); shown < kRuns) {
            eng::PlayerPrefs::SetInt(kShownRuns, shown + 1);
            time_ = 0;
            Show(true);
        }
    }
    if (!showing_) return;
    if (stick && stick->Direction().Length() >= kSteered) {
        eng::PlayerPrefs::SetInt(kShownRuns, kRuns);
        Show(false);
        return;
    }
    // A slow pulse draws the eye without hiding the ball behind a solid block.
    time_ += eng::Time::deltaTime();
    // Swings between 0.5 and 1 about every 1.6 seconds, starting near 1 to match the alpha
    // Show(true) sets.
    const float alpha = 0.75f + 0.25f * std::cos(time_ * 4.0f);
    if (label) label->color.a = alpha;
    if (plate) plate->color.a = 0.7f * alpha;
}

void SteerHint::Show(bool on) {
    showing_ = on;
    if (on && label && eng::Input::keyboardPresent()) label->text = kKeyboardText;
    if (label) label->color.a = on ? 1 : 0;
    if (plate) plate->color.a = on ? 0.7f : 0;
}
