#pragma once
// A rectangle square to the axes, and what is left of one when another is taken out of it: the
// shared arithmetic of cutting away what is hidden (floors under floors, what stands behind a
// wall on screen). No GL here.
#include <vector>

namespace eng::gl {

struct AxisBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Area() const { return (x1 - x0) * (y1 - y0); }
    bool Empty() const { return !(x1 > x0 && y1 > y0); }
    bool operator==(const AxisBox&) const = default;
};

// What lies in both (empty where they do not overlap), and the box round both.
AxisBox Intersect(const AxisBox& a, const AxisBox& b);
AxisBox Union(const AxisBox& a, const AxisBox& b);

// a without b, as at most four boxes (a itself where they do not overlap), appended to out.
void Subtract(const AxisBox& a, const AxisBox& b, std::vector<AxisBox>& out);

}  // namespace eng::gl
