// The page's logic times stay one size however long the page runs; the mean covers every frame,
// the median the latest ones.
#include <gtest/gtest.h>

#include "app/LogicTimes.h"

TEST(LogicTimesTest, MeanOfAllMedianOfTheLatestAtAFixedSize) {
    app::LogicTimes t;
    EXPECT_EQ(t.Median(), 0);
    EXPECT_EQ(t.Mean(), 0);
    t.Add(3);
    t.Add(1);
    t.Add(2);
    EXPECT_EQ(t.Median(), 2);
    // Days of frames: slow ones first, then only fast ones, as many as are kept.
    for (size_t i = 0; i < 100000; ++i) t.Add(5);
    for (size_t i = 0; i < app::LogicTimes::kKept; ++i) t.Add(0.5);
    EXPECT_EQ(t.count(), 100003 + app::LogicTimes::kKept);
    EXPECT_NEAR(t.Mean(), (6.0 + 500000 + 0.5 * app::LogicTimes::kKept) / static_cast<double>(t.count()), 1e-9);
    EXPECT_FLOAT_EQ(static_cast<float>(t.Median()), 0.5f) << "the median is of the latest frames";
    EXPECT_LT(sizeof(app::LogicTimes), app::LogicTimes::kKept * sizeof(float) + 64) << "nothing grows";
}
