#pragma once
// A script's `autopilot-fly`: the race's Pilot steers through the joystick, as a finger would,
// while the run lasts, and lets go of the stick when it ends. It taps nothing.
#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Scene.h"

class Pilot;

namespace app {

class RunFlight {
public:
    enum class Touch { Down, Move, Up };
    // Where the finger goes; by default straight into the engine's pointer input. The browser
    // sends it through the page's touch events instead.
    using Finger = std::function<void(Touch, eng::Vec2)>;

    explicit RunFlight(Finger finger = {});
    ~RunFlight();
    // One frame of steering; false once no run is being played.
    bool operator()(eng::Scene& scene);

private:
    void Send(Touch touch, eng::Vec2 at);

    Finger finger_;
    std::unique_ptr<Pilot> pilot_;
    bool down_ = false;
    int framesDown_ = 0;  // since the finger came down on the stick
    eng::Vec2 centre_{};
    long frames_ = 0;
};

}  // namespace app
