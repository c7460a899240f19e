#pragma once
// Start-up: wires the SDK's login and set-up results, asks for the login once per launch and
// loads the publisher's texts. (The first banner, two seconds in, is the game controller's.)
#include "engine/Component.h"
#include "engine/Routine.h"

class FirstIn : public eng::Component {
public:
    void Awake() override;
};
