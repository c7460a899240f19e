/*
 * Add overwrites the oldest ring slot once kKept frames are in; Median reorders a copy, so the
 * ring keeps its order.
 */
#include "app/LogicTimes.h"

#include <algorithm>
#include <vector>

namespace app {

void LogicTimes::Add(double ms) {
    latest_[count_ % kKept] = static_cast<float>(ms);
    ++count_;
    total_ += ms;
}

double LogicTimes::Median() const {
    const size_t n = std::min(count_, kKept);
    if (n == 0) return 0;
    std::vector<float> sorted(latest_.begin(), latest_.begin() + static_cast<std::ptrdiff_t>(n));
    // For an even n this picks the upper middle: 3 of 1, 2, 3, 4.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n / 2), sorted.end());
    return sorted[n / 2];
}

}  // namespace app
