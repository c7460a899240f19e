#pragma once
// A script's `autopilot-fly`: the race's Pilot steers through the joystick, as a finger would,
// while the run lasts, and lets go of the stick when it ends. It taps nothing.
#include <memory>

#include "engine/Math.h"
#include "engine/Scene.h"

class Pilot;

namespace app {

class RunFlight {
public:
    RunFlight();
    ~RunFlight();
    // One frame of steering; false once no run is being played.
    bool operator()(eng::Scene& scene);

private:
    std::unique_ptr<Pilot> pilot_;
    bool down_ = false;
    eng::Vec2 centre_{};
    long frames_ = 0;
};

}  // namespace app
