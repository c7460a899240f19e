/*
 * Works out overlaps, enclosing boxes and cut-outs purely by comparing edges, so results reuse the
 * input coordinates exactly.
 */
#include "engine/gl/AxisBox.h"

#include <algorithm>

namespace eng::gl {

AxisBox Intersect(const AxisBox& a, const AxisBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

AxisBox Union(const AxisBox& a, const AxisBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void Subtract(const AxisBox& a, const AxisBox& b, std::vector<AxisBox>& out) {
    // Boxes that only touch count as apart.
    if (b.x0 >= a.x1 || b.x1 <= a.x0 || b.y0 >= a.y1 || b.y1 <= a.y0) {
        out.push_back(a);
        return;
    }
    if (b.x0 > a.x0) out.push_back({a.x0, a.y0, b.x0, a.y1});
    if (b.x1 < a.x1) out.push_back({b.x1, a.y0, a.x1, a.y1});
    // The side pieces took a's full height, so these stay between them: 0..10 square less 4..6
    // square leaves two pieces spanning x 4..6.
    const float x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
    if (b.y0 > a.y0) out.push_back({x0, a.y0, x1, b.y0});
    if (b.y1 < a.y1) out.push_back({x0, b.y1, x1, a.y1});
}

}  // namespace eng::gl
