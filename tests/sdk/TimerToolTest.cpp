/*
 * Tests TimerTool's count of seconds with a clock moved by hand. The fixture installs a hook that
 * returns its now member, so a test changes now and reads the difference from GetSpawn. The state
 * is static and the hook captures the fixture, so ResetForTests runs before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "sdk/TimerTool.h"

namespace {

using namespace std::chrono_literals;

class TimerToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        TimerTool::ResetForTests();
        TimerTool::SetClockForTests([this] { return now; });
    }
    void TearDown() override { TimerTool::ResetForTests(); }
    // Far from TimePoint{}, which LastDateTime holds after a reset, so a stored moment differs
    // from none.
    TimerTool::TimePoint now = TimerTool::TimePoint{} + 24h * 365 * 55;
};

TEST_F(TimerToolTest, StartsWithTheLaunchFlags) {
    EXPECT_FALSE(TimerTool::IsHaveShowSplash);
    EXPECT_FALSE(TimerTool::IsFirstShowSplash);
    EXPECT_TRUE(TimerTool::IsFirstShowInters);
    EXPECT_EQ(TimerTool::LastDateTime, TimerTool::TimePoint{});
}

TEST_F(TimerToolTest, FirstGetSpawnStoresTheMomentAndCountsFromIt) {
    EXPECT_EQ(TimerTool::GetSpawn(), 0);
    EXPECT_EQ(TimerTool::LastDateTime, now);
    now += 3s;
    EXPECT_EQ(TimerTool::GetSpawn(), 3);
}

TEST_F(TimerToolTest, CountsWholeSecondsTowardZero) {
    TimerTool::SetLastDateTime();
    EXPECT_EQ(TimerTool::GetSpawn(), 0);
    now += 10900ms;
    EXPECT_EQ(TimerTool::GetSpawn(), 10);
    // Ends 3.5 s before the stored moment. Cutting toward zero gives -3, where rounding down would
    // give -4.
    now -= 10900ms + 3500ms;  // clock set back
    EXPECT_EQ(TimerTool::GetSpawn(), -3);
}

TEST_F(TimerToolTest, SetLastDateTimeRestartsTheCount) {
    TimerTool::SetLastDateTime();
    now += 20s;
    TimerTool::SetLastDateTime();
    now += 2s;
    EXPECT_EQ(TimerTool::GetSpawn(), 2);
}

TEST(TimerToolSystemClock, ReadsTheRealClockWithoutAHook) {
    TimerTool::ResetForTests();
    TimerTool::SetLastDateTime();
    EXPECT_NE(TimerTool::LastDateTime, TimerTool::TimePoint{});
    EXPECT_GE(TimerTool::GetSpawn(), 0);
    TimerTool::ResetForTests();
}

}  // namespace
