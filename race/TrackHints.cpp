/*
 * Shows the text of the first collected spot that covers the ball's z while the race is in play,
 * and hides the label and plate otherwise. Start gathers the spots once, so a spot added later is
 * not seen.
 */
#include "race/TrackHints.h"

#include "engine/Scene.h"
#include "game/GameManager.h"

bool HintSpot::Covers(float z) const {
    // Read on each call, so the range follows a piece that moves. The end is left out: z 100 with
    // length 60 covers 160 no more.
    const float from = transform().position().z;
    return z >= from && z < from + length;
}

void TrackHints::Start() {
    if (!ball)
        if (auto* found = eng::Scene::Current().Find("Player")) ball = found->handle();
    for (auto& root : eng::Scene::Current().roots())
        for (auto* spot : root->GetComponentsInChildren<HintSpot>(true)) spots_.push_back(spot->handle<HintSpot>());
    Show("");
}

void TrackHints::Update() {
    const GameManager* game = GameManager::_gameManager;
    const eng::GameObject* b = ball.get();
    if (!game || !b || game->gameState != GameState::Playing) {
        Show("");
        return;
    }
    const float z = b->transform().position().z;
    // A handful of spots on a track: looking at each is cheaper than keeping them sorted.
    for (const auto& h : spots_)
        if (const HintSpot* spot = h.get(); spot && spot->Covers(z)) {
            Show(spot->text);
            return;
        }
    Show("");
}

void TrackHints::Show(const std::string& text) {
    // Update calls this each frame; widgets are touched only when the text changes.
    if (text == shown_) return;
    shown_ = text;
    if (label) {
        label->text = text;
        label->color.a = text.empty() ? 0 : 1;
    }
    if (plate) plate->color.a = text.empty() ? 0 : 0.7f;
}
