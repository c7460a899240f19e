/*
 * Draws integers and floats from one shared generator, seeded from the system until InitState
 * gives it a fixed seed.
 */
#include "engine/Random.h"

#include <random>

namespace eng {

namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(std::random_device{}());
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a fine integer grid so both ends can come out.
    constexpr uint32_t kSteps = 1u << 24;
    // A float holds every integer up to 2^24 exactly, so the fraction below can be exactly 0 and
    // exactly 1.
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(d(Gen())) / kSteps);
}

}  // namespace eng
