/*
 * Builds a score table by rejection sampling: SortNumRank draws from a window around FixedNum
 * until a set holds seven distinct values, adds FixedNum, then has BubbleSort order the array in
 * place through a span.
 */
#include "game/RankNum.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Random.h"

std::array<int, 8> RankNum::SortNumRank(int FixedNum) {
    // Widened to 64 bits so scores near the int limits can't overflow; 1000 gives 200 to 2500, 0
    // gives 150 to 1500.
    int64_t low = std::max<int64_t>(static_cast<int64_t>(FixedNum) - 800, 150);
    int64_t high = std::min<int64_t>(static_cast<int64_t>(FixedNum) + 1500, INT_MAX);
    // A negative score leaves no room above 150; give the rivals the usual width so the draw ends.
    if (high - low < 100) {
        eng::Log::Error("ranking of " + std::to_string(FixedNum) + ": rivals drawn from 150 up instead");
        high = low + 2300;
    }

    std::set<int> chosen;
    std::array<int, 8> ranks{};
    size_t next = 0;
    while (chosen.size() < 7) {
        const int a = eng::Random::Range(static_cast<int>(low), static_cast<int>(high));
        if (a == FixedNum || a == 0 || !chosen.insert(a).second) continue;
        ranks[next++] = a;
    }
    ranks[7] = FixedNum;
    BubbleSort(ranks);
    for (size_t i = 0; i < ranks.size(); ++i) eng::Log::Debug(std::to_string(i) + ": " + std::to_string(ranks[i]));
    return ranks;
}

std::span<int> RankNum::BubbleSort(std::span<int> data) {
    const size_t n = data.size();
    // Each pass carries the largest remaining value up to index j; j + 1 < n, unlike j < n - 1,
    // doesn't wrap for an empty span.
    for (size_t j = 0; j + 1 < n; ++j)
        for (size_t k = n - 1; k-- > j;)
            if (data[k] < data[k + 1]) std::swap(data[k], data[k + 1]);
    return data;
}
