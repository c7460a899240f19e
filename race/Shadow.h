#pragma once
// Keeps the ball's shadow at the offset it had from the ball when the scene started.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class Shadow : public eng::Component {
public:
    eng::Handle<eng::GameObject> player;
    eng::Vec3 offset{};

    void Start() override;
    void Update() override;
};
