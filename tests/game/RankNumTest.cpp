/*
 * Checks how a score is placed in a field of eight with drawn rivals, and that BubbleSort orders
 * numbers from high to low. The rivals' bounds are checked under three fixed seeds, so a failure
 * can be repeated, and the checks rest on ranges and order rather than on exact draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/RankNum.h"

namespace {

TEST(RankNum, RivalsAreDistinctAroundThePlayerAndSortedBestFirst) {
    // Rivals run from 800 below the score, but not under 150, up to 1500 above it, capped at
    // INT_MAX: 500 gives 150 to 2000. A score of 0 therefore comes last and INT_MAX first.
    const struct {
        int fixed;
        int low, high;  // rivals in [low, high)
        int place;      // expected index of the player, -1 when it depends on the draw
    } cases[] = {
        {0, 150, 1500, 7},
        {500, 150, 2000, -1},
        {100000, 99200, 101500, -1},
        {INT_MAX, INT_MAX - 800, INT_MAX, 0},
    };
    eng::ScopedLogCapture log;
    for (const auto& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            eng::Random::InitState(seed);
            const auto ranks = RankNum::SortNumRank(c.fixed);
            // Ascending when read from the back means best first.
            EXPECT_TRUE(std::is_sorted(ranks.rbegin(), ranks.rend())) << c.fixed;
            EXPECT_EQ(std::set<int>(ranks.begin(), ranks.end()).size(), 8u) << c.fixed;
            const auto player = std::find(ranks.begin(), ranks.end(), c.fixed);
            ASSERT_NE(player, ranks.end());
            if (c.place >= 0) {
                EXPECT_EQ(player - ranks.begin(), c.place) << c.fixed;
            }
            for (int v : ranks) {
                if (v == c.fixed) continue;
                EXPECT_GE(v, c.low) << c.fixed;
                EXPECT_LT(v, c.high) << c.fixed;
                EXPECT_NE(v, 0);
            }
        }
    }
    EXPECT_TRUE(log->Contains("7: ", eng::LogLevel::Debug));
}

TEST(RankNum, NegativeScoreStillGetsAField) {
    eng::ScopedLogCapture log;
    const auto ranks = RankNum::SortNumRank(-5000);
    // Index 7 is the last of eight: the odd score is kept as it is and only reported.
    EXPECT_EQ(ranks[7], -5000);
    EXPECT_EQ(std::set<int>(ranks.begin(), ranks.end()).size(), 8u);
    EXPECT_TRUE(log->Contains("-5000", eng::LogLevel::Error));
}

TEST(RankNum, BubbleSortIsDescendingInPlace) {
    int three[] = {3, 1, 2};
    RankNum::BubbleSort(three);
    EXPECT_EQ(std::vector<int>(three, three + 3), (std::vector<int>{3, 2, 1}));
    std::array<int, 8> eight{5, -1, 9, 9, 0, 7, 2, 8};
    RankNum::BubbleSort(eight);
    // Equal values both stay, here the two nines.
    EXPECT_EQ(eight, (std::array<int, 8>{9, 9, 8, 7, 5, 2, 0, -1}));
    // An empty range must be accepted.
    RankNum::BubbleSort(std::span<int>());
}

}  // namespace
