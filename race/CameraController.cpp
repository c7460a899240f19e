/*
 * Follows the ball with a share of the remaining gap each frame, and only while the game is
 * playing, so the camera rests otherwise. The flash is separate and works in any game state.
 */
#include "race/CameraController.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/GameManager.h"

CameraController* CameraController::instance = nullptr;

void CameraController::Awake() {
    instance = this;
    Damping = 15;
}

void CameraController::OnDestroy() {
    // A newer camera may have taken over the pointer, and its entry must survive this one's end.
    if (instance == this) instance = nullptr;
}

void CameraController::LateUpdate() {
    const GameManager* gm = GameManager::_gameManager;
    const auto* ball = target.get();
    if (!gm || gm->gameState != GameState::Playing || !ball) return;
    const eng::Vec3 desired = ball->transform().position() + offset;
    // With a fixed step of 0.02 and Damping 15 the camera closes 0.3 of the gap per frame; the cap
    // at 1 stops it from overshooting.
    const float k = std::clamp(eng::Time::fixedDeltaTime() * Damping, 0.0f, 1.0f);
    const eng::Vec3 current = transform().position();
    transform().SetPosition(current + (desired - current) * k);
}

void CameraController::OpenEffect() {
    StartCoroutine(CloseLater());
    if (auto* flash = flashWhiteEffect.get()) flash->SetEnabled(true);
}

void CameraController::CloseEffect() {
    if (auto* flash = flashWhiteEffect.get()) flash->SetEnabled(false);
}

eng::Routine CameraController::CloseLater() {
    co_await eng::WaitForSeconds{3};
    CloseEffect();
}
