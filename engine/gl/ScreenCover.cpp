#include "engine/gl/ScreenCover.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InConvex(const std::array<Vec2, 4>& q, Vec2 p) {
    bool below = false, above = false;
    for (size_t i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        below |= c < 0;
        above |= c > 0;
    }
    return !(below && above);
}

void Bound(std::vector<ScreenBox>& parts) {
    ScreenBox all = parts.front();
    for (const ScreenBox& p : parts)
        all = {std::min(all.x0, p.x0), std::min(all.y0, p.y0), std::max(all.x1, p.x1), std::max(all.y1, p.y1)};
    parts.assign(1, all);
}

}  // namespace

std::optional<ScreenBox> InsideQuad(const std::array<Vec2, 4>& q) {
    std::array<float, 4> xs{}, ys{};
    for (size_t i = 0; i < 4; ++i) {
        if (!std::isfinite(q[i].x) || !std::isfinite(q[i].y)) return std::nullopt;
        xs[i] = q[i].x;
        ys[i] = q[i].y;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Between the two leftmost and the two rightmost corners, the two lowest and the two highest:
    // inside the quad when all four of its corners are (the quad is convex).
    const ScreenBox box{xs[1], ys[1], xs[2], ys[2]};
    if (box.Empty()) return std::nullopt;
    for (const Vec2 c : {Vec2{box.x0, box.y0}, Vec2{box.x1, box.y0}, Vec2{box.x1, box.y1}, Vec2{box.x0, box.y1}})
        if (!InConvex(q, c)) return std::nullopt;
    // Pixel i is covered when its centre i + 0.5 is; one pixel more is given up for rounding.
    const ScreenBox pixels{std::ceil(box.x0 - 0.5f) + 1, std::ceil(box.y0 - 0.5f) + 1, std::floor(box.x1 - 0.5f),
                           std::floor(box.y1 - 0.5f)};
    if (pixels.Empty()) return std::nullopt;
    return pixels;
}

std::vector<ScreenBox> Uncovered(const ScreenBox& box, float nearest, const std::vector<Cover>& covers, size_t most) {
    std::vector<ScreenBox> parts{box}, next;
    for (const Cover& c : covers) {
        if (!(c.farthest < nearest)) continue;
        next.clear();
        for (const ScreenBox& p : parts) Subtract(p, c.box, next);
        parts.swap(next);
        if (parts.empty()) return parts;
        // Many small pieces go back to the box round them: less is left out, never too much.
        if (parts.size() > 4 * most) Bound(parts);
    }
    if (parts.size() > most) Bound(parts);
    return parts;
}

}  // namespace eng::gl
