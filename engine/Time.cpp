/*
 * Both clocks live in one state made on first use: game time follows a frame counter, real time a
 * steady clock unless a source replaces it.
 */
#include "engine/Time.h"

#include <chrono>
#include <utility>

namespace eng {

namespace {
struct TimeState {
    double time = 0;
    long frames = 0;
    std::function<double()> realSource;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

double Time::time() { return S().time; }
long Time::frameCount() { return S().frames; }

double Time::realtimeSinceStartup() {
    auto& s = S();
    if (s.realSource) return s.realSource();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}

std::function<double()> Time::SetRealtimeSource(std::function<double()> source) {
    return std::exchange(S().realSource, std::move(source));
}

void Time::AdvanceFrame() {
    auto& s = S();
    ++s.frames;
    // Worked out from the count, not summed, so rounding does not build up.
    s.time = static_cast<double>(s.frames) * kFrame;
}

// The realtime source and the start point are kept.
void Time::ResetForTests() {
    auto& s = S();
    s.time = 0;
    s.frames = 0;
}

}  // namespace eng
