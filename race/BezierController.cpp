/*
 * Advances t by speed times the frame time while the game is playing and places the object there.
 * The path holds its end point once t runs past it, and t keeps growing.
 */
#include "race/BezierController.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameManager.h"

void BezierController::Awake() {
    if (path.empty()) {
        eng::Log::Error("mover " + name() + " has no path");
        return;
    }
    current = path[0];
}

void BezierController::Update() {
    const GameManager* gm = GameManager::_gameManager;
    BezierPath* p = current.get();
    if (!gm || gm->gameState != GameState::Playing || !p) return;
    t += speed * eng::Time::deltaTime();
    transform().SetPosition(byDist ? p->GetPositionByDistance(t) : p->GetPositionByT(t));
}
