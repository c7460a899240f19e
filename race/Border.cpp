/*
 * Shows the strip by changing its sprite's alpha in coroutines that the player's trigger events
 * start. Each fade keeps its own alpha and timer and writes every frame, so when two overlap, the
 * last to write in a frame decides what is seen.
 */
#include "race/Border.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Time.h"

namespace {
constexpr const char* kPlayer = "Player";
}

void Border::Awake() { SetAlpha(0); }

void Border::OnTriggerEnter(eng::Collider& other) {
    const std::string& who = other.gameObject().name();
    eng::Log::Debug("border: " + who);
    if (who == kPlayer) StartCoroutine(TurnColor());
}

void Border::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().name() == kPlayer) StartCoroutine(TurnColorZero());
}

eng::Routine Border::TurnColor() {
    float alpha = 0, timer = 2;
    do {
        // The timer falls from 2 at half a unit per second, so the fade lasts about four seconds.
        alpha += 0.5f * eng::Time::deltaTime();
        timer -= 0.5f * eng::Time::deltaTime();
        SetAlpha(alpha);
        co_await eng::NextFrame{};
    } while (timer > 0);
}

eng::Routine Border::TurnColorZero() {
    float alpha = Alpha(), timer = 2;
    do {
        alpha -= 0.5f * eng::Time::deltaTime();
        timer -= 0.5f * eng::Time::deltaTime();
        SetAlpha(alpha);
        co_await eng::NextFrame{};
    } while (timer > 0);
    // A fade that began below 2 has gone under zero by now, and the last frame rarely lands
    // exactly, so the end value is set outright.
    SetAlpha(0);
}

void Border::SetAlpha(float alpha) {
    if (auto* sprite = gameObject().GetComponent<eng::SpriteRenderer>(); sprite && sprite->material)
        sprite->material->color = {1, 1, 1, alpha};
}

float Border::Alpha() const {
    auto* sprite = gameObject().GetComponent<eng::SpriteRenderer>();
    return sprite && sprite->material ? sprite->material->color.a : 0;
}
