#pragma once
// The field of the result screen: seven invented rivals around the player's gold, best first.
#include <array>
#include <span>

class RankNum {
public:
    // Eight distinct scores in descending order, the player's FixedNum among them.
    static std::array<int, 8> SortNumRank(int FixedNum);
    // Descending, in place; equal values keep their order.
    static std::span<int> BubbleSort(std::span<int> data);
};
