#pragma once
// A border strip along the track: invisible until the ball comes inside its zone, then it fades in,
// and out again when the ball leaves. Fades are never cut short, so an exit soon after an entry
// runs both side by side.
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Routine.h"

namespace eng {
class SpriteRenderer;
}

class Border : public eng::Component {
public:
    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    eng::Routine TurnColor();
    eng::Routine TurnColorZero();

private:
    void SetAlpha(float alpha);
    float Alpha() const;
};
