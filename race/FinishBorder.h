#pragma once
// Keeps the finish level with the ball when it flies high, so it cannot pass above the finish.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class FinishBorder : public eng::Component {
public:
    eng::Handle<eng::GameObject> player;

    void Update() override;
};
