#include "race/PauseMenu.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "game/GameManager.h"

void PauseMenu::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) Pause();
}

// The back key closes the pause panel, as it would any panel, rather than leave the game.
void PauseMenu::OnPausedFrame() {
    if (eng::Input::GetKeyDown(eng::KeyCode::P) || eng::Input::GetKeyDown(eng::KeyCode::Escape)) Resume();
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Put away by the system; an advert covering the game is the game's own doing.
    if (!paused || paused_ || eng::Application::isPaused(eng::PauseReason::Covered)) return;
    const GameManager* game = GameManager::_gameManager;
    if (!game || game->gameState != GameState::Playing) return;
    eng::Log::Debug("pause: the run was interrupted");
    Pause();
}

void PauseMenu::Pause() {
    const GameManager* game = GameManager::_gameManager;
    if (paused_ || !game || game->gameState != GameState::Playing) return;
    paused_ = true;
    eng::Application::SetPaused(eng::PauseReason::Player, true);
    if (panel) {
        panel->SetActive(true);
        panel->transform().SetAsLastSibling();
    }
    eng::Log::Debug("pause: the player paused the run");
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (panel) panel->SetActive(false);
    eng::Application::SetPaused(eng::PauseReason::Player, false);
    eng::Log::Debug("pause: the run goes on");
}

// A pause must not outlive the run it held.
void PauseMenu::OnDestroy() {
    if (paused_) eng::Application::SetPaused(eng::PauseReason::Player, false);
    paused_ = false;
}
