/*
 * Measures the whole seconds from a remembered moment to now, on a clock that tests can replace,
 * and holds the shared advert flags. Everything is static, so all callers see the same moment and
 * flags.
 */
#include "sdk/TimerTool.h"

#include <algorithm>
#include <limits>

bool TimerTool::IsHaveShowSplash = false;
bool TimerTool::IsFirstShowSplash = false;
bool TimerTool::IsFirstShowInters = true;
TimerTool::TimePoint TimerTool::LastDateTime{};
TimerTool::Clock TimerTool::clock_;

TimerTool::TimePoint TimerTool::Now() { return clock_ ? clock_() : std::chrono::system_clock::now(); }

void TimerTool::SetLastDateTime() { LastDateTime = Now(); }

int TimerTool::GetSpawn() {
    // The first reading starts the measurement, so it gives about 0 rather than the time since the
    // epoch.
    if (LastDateTime == TimePoint{}) SetLastDateTime();
    const double seconds = std::chrono::duration<double>(Now() - LastDateTime).count();
    // A wild clock jump must not turn into an out-of-range conversion.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the cast, which cuts toward zero: 9.9 gives 9, and -0.5 gives 0.
    return static_cast<int>(std::clamp(seconds, lo, hi));
}

void TimerTool::SetClockForTests(Clock clock) { clock_ = std::move(clock); }

void TimerTool::ResetForTests() {
    IsHaveShowSplash = false;
    IsFirstShowSplash = false;
    IsFirstShowInters = true;
    LastDateTime = {};
    clock_ = nullptr;
}
