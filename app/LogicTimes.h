#pragma once
// Milliseconds of game logic per frame over as many frames as a page lives for (a phone keeps a tab
// open for days): the count and the total of all, the median of the latest kKept. Its size is fixed.
#include <array>
#include <cstddef>

namespace app {

class LogicTimes {
public:
    void Add(double ms);
    size_t count() const { return count_; }
    double total() const { return total_; }
    double Mean() const { return count_ ? total_ / static_cast<double>(count_) : 0.0; }
    // Of the latest kKept frames; 0 before the first.
    double Median() const;

    static constexpr size_t kKept = 4096;

private:
    std::array<float, kKept> latest_{};  // a ring: frame n at n % kKept
    size_t count_ = 0;
    double total_ = 0;
};

}  // namespace app
