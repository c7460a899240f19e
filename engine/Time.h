#pragma once
// Game time advances in fixed frames of 1/60 s, so a run plays the same at any display rate and a
// headless run repeats exactly. Real time is a separate clock that ignores the frame step.
#include <functional>

namespace eng {

class Time {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    static float deltaTime() { return kFrame; }
    static float fixedDeltaTime() { return kFrame; }
    static double time();  // game seconds since the first frame
    static long frameCount();

    // Seconds since start on the real clock; tests replace the source.
    static double realtimeSinceStartup();
    // Empty restores the real clock; returns the source it replaces.
    static std::function<double()> SetRealtimeSource(std::function<double()> source);

    // Driven by the scene once per frame.
    static void AdvanceFrame();
    static void ResetForTests();
};

}  // namespace eng
