#pragma once
// Start-up: wires the SDK's login and set-up results, asks for the login once per launch, shows
// the first banner two seconds in and loads the publisher's texts.
#include "engine/Component.h"
#include "engine/Routine.h"

class FirstIn : public eng::Component {
public:
    void Awake() override;

private:
    eng::Routine ShowBannerLater();
};
