#pragma once
// A ring's own answer to the ball, so a player sees and hears which rings they took: taken, it
// flares white and fades out; passed by without being taken, it greys and a low note sounds. Only
// looks and sound: what a ring pays and boosts is the ball's business.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Physics.h"

class RingCue : public eng::Component {
public:
    enum class State { Waiting, Taken, Missed };
    static constexpr float kFade = 0.4f;  // seconds a taken ring takes to fade out
    static constexpr eng::Color kMissed{0.5f, 0.5f, 0.55f, 0.45f};

    // The ball; "Player" is looked for when unset.
    eng::Handle<eng::GameObject> ball;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    State state() const { return state_; }

private:
    void Tint(eng::Color color);

    State state_ = State::Waiting;
    float faded_ = 0;
};
