/*
 * Lets one ring show whether it was taken or missed. It starts out waiting and leaves that state
 * once: contact with the ball starts the fade, while the ball getting past untouched brings the
 * missed colour and sound. Neither outcome can turn into the other.
 */
#include "race/RingCue.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"

void RingCue::Start() {
    if (!ball)
        if (auto* found = eng::Scene::Current().Find("Player")) ball = found->handle();
}

void RingCue::OnTriggerEnter(eng::Collider& other) {
    if (state_ != State::Waiting || other.gameObject().name() != "Player") return;
    state_ = State::Taken;
    faded_ = 0;
}

void RingCue::Update() {
    switch (state_) {
        case State::Taken: {
            // Once faded out, a taken ring has nothing left to do.
            if (faded_ >= kFade) return;
            faded_ = std::min(kFade, faded_ + eng::Time::deltaTime());
            const float left = 1 - faded_ / kFade;
            Tint({1, 1, 0.85f, left});
            return;
        }
        case State::Missed:
            return;
        case State::Waiting:
            break;
    }
    const GameManager* game = GameManager::_gameManager;
    auto* b = ball.get();
    if (!game || game->gameState != GameState::Playing || !b) return;
    // Missed once the whole ball is past the ring's plane.
    const float behind = b->transform().position().z - transform().position().z;
    // A ball 2 deep must be more than 0.5 * 2 + 1 = 2 units past the ring.
    if (behind <= 0.5f * b->transform().lossyScale().z + 1) return;
    // Set before the cue, which therefore sounds once.
    state_ = State::Missed;
    const eng::Vec3 off = b->transform().position() - transform().position();
    char line[160];
    std::snprintf(line, sizeof line, "ring %s missed, the ball %.1f across and %.1f up of its middle", name().c_str(),
                  off.x, off.y);
    eng::Log::Debug(line);
    Tint(kMissed);
    GameSounds::Play(GameSound::RingMissed);
}

void RingCue::Tint(eng::Color color) {
    if (auto* r = gameObject().GetComponent<eng::Renderer>(); r && r->material) r->material->color = color;
}
