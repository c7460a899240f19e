#pragma once
// The SDK manager's process-wide clock and advert flags: one remembered moment and the whole
// seconds since it. Lives as long as the process; nothing of it is stored.
#include <chrono>
#include <functional>

class TimerTool {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Clock = std::function<TimePoint()>;

    static bool IsHaveShowSplash;
    static bool IsFirstShowSplash;
    static bool IsFirstShowInters;
    static TimePoint LastDateTime;  // the zero point means no moment stored

    static void SetLastDateTime();
    // Whole seconds since LastDateTime (stored first when there is none); negative when the
    // clock was set back.
    static int GetSpawn();

    // Tests put their own clock in; an empty function restores the system clock.
    static void SetClockForTests(Clock clock);
    // Back to the values at launch, system clock included.
    static void ResetForTests();

private:
    static TimePoint Now();
    static Clock clock_;
};
