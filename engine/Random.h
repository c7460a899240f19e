#pragma once
// The game's random numbers: one seedable generator, so tests and scripted runs repeat.
#include <cstdint>

namespace eng {

class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);        // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);  // both ends possible
};

}  // namespace eng
