#pragma once
// Gold is an int everywhere; these keep sums and products of it from wrapping past the int range.
#include <climits>
#include <cmath>
#include <cstdint>

namespace gold {

inline int Saturate(int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

inline int Add(int a, int b) { return Saturate(static_cast<int64_t>(a) + b); }
inline int Sub(int a, int b) { return Saturate(static_cast<int64_t>(a) - b); }
inline int Mul(int a, int b) { return Saturate(static_cast<int64_t>(a) * b); }

// Truncates toward zero; NaN reads as 0 and values past the int range stick at its ends.
inline int Trunc(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace gold
