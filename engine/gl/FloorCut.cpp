#include "engine/gl/FloorCut.h"

#include <cmath>

namespace eng::gl {

namespace {

// World units kept under each hider's edge: far more than the float rounding of a track's
// coordinates, a few pixels at most up close.
constexpr float kMargin = 0.05f;
// A hider over less of the floor than this share saves less than the draws it costs.
constexpr float kLeastShare = 0.02f;
constexpr size_t kMostParts = 12;

}  // namespace

bool HiddenUnder(const Floor& hider, float height, const FloorView& view, FloorRect& out) {
    const float over = view.y - hider.height;
    if (!(hider.height > height) || !(over > view.nearest) || !(view.nearest >= 0)) return false;
    // A line of sight through the hider's point p meets the lower floor at c + k (p - c).
    const float k = (view.y - height) / over;
    const FloorRect& r = hider.rect;
    out = {view.x + k * (r.x0 - view.x) + kMargin, view.z + k * (r.y0 - view.z) + kMargin,
           view.x + k * (r.x1 - view.x) - kMargin, view.z + k * (r.y1 - view.z) - kMargin};
    return !out.Empty() && std::isfinite(out.Area());
}

std::vector<FloorRect> OpenParts(const Floor& lower, const std::vector<Floor>& above, const FloorView& view) {
    std::vector<FloorRect> parts{lower.rect};
    const float area = lower.rect.Area();
    if (!(area > 0)) return parts;
    std::vector<FloorRect> hidden;
    for (const Floor& f : above) {
        FloorRect h;
        if (!HiddenUnder(f, lower.height, view, h)) continue;
        const FloorRect inside = Intersect(h, lower.rect);
        if (!inside.Empty() && inside.Area() >= kLeastShare * area) hidden.push_back(inside);
    }
    std::vector<FloorRect> next;
    for (const FloorRect& h : hidden) {
        next.clear();
        for (const FloorRect& p : parts) Subtract(p, h, next);
        if (next.size() > kMostParts) break;
        parts.swap(next);
    }
    return parts;
}

}  // namespace eng::gl
