#include "race/PilotPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using eng::Vec2;
using eng::Vec3;

// Only so much of the steering limits is counted on: the rest is room for the unforeseen.
constexpr float kUse = 0.75f;
constexpr size_t kMaxSlabs = 24;
constexpr size_t kCandidates = 14;
constexpr float kApart = 2;    // two places to be this close are one
constexpr float kNarrow = 30;  // cost per unit a gap is narrower than the room the pilot wants
constexpr float kLate = 600;   // cost of a place that cannot be reached in time, plus per second late
constexpr float kLatePerSecond = 400;
constexpr float kTight = 40;  // cost of arriving with less than kSlack to spare
constexpr float kSlack = 0.2f;
constexpr float kMoveCost = 0.15f;  // per unit moved: a quiet line over a restless one

struct Slab {
    float z0, z1;
    std::vector<const PilotPlanner::Box*> boxes;
};

bool InsideXY(Vec2 p, const PilotPlanner::Box& b) {
    return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y;
}

bool FreeIn(Vec2 p, const Slab& s) {
    for (const auto* b : s.boxes)
        if (InsideXY(p, *b)) return false;
    return true;
}

bool SegmentFreeIn(Vec2 a, Vec2 b, const Slab& s) {
    for (const auto* box : s.boxes)
        if (PilotPlanner::Crosses(a, b, *box)) return false;
    return true;
}

std::vector<Slab> Slabs(float ballZ, const std::vector<PilotPlanner::Box>& obstacles) {
    std::vector<float> cuts;
    for (const auto& b : obstacles)
        if (b.max.z > ballZ) {
            cuts.push_back(std::max(b.min.z, ballZ));
            cuts.push_back(b.max.z);
        }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Slab> slabs;
    for (size_t i = 0; i + 1 < cuts.size() && slabs.size() < kMaxSlabs; ++i) {
        const float z0 = cuts[i], z1 = cuts[i + 1];
        if (z1 - z0 < 1e-3f) continue;
        Slab s{z0, z1, {}};
        for (const auto& b : obstacles)
            if (b.min.z < z1 && b.max.z > z0) s.boxes.push_back(&b);
        if (!s.boxes.empty()) slabs.push_back(std::move(s));
    }
    return slabs;
}

// The goal the ball heads for once past z: the first at or beyond it, else a safe line.
Vec2 GoalAfter(float z, Vec3 ball, const std::vector<Vec3>& goals) {
    for (const Vec3& g : goals)
        if (g.z >= z) return {g.x, g.y};
    const Vec3 last = goals.empty() ? ball : goals.back();
    return {last.x, std::clamp(last.y, PilotPlanner::kCruiseLow, PilotPlanner::kCruiseHigh)};
}

// Places to be in one slab: in each free cell (cut by the edges of its boxes) the point nearest
// the target; the nearest first, no two within kApart.
struct Place {
    Vec2 at;
    float cramped;  // how much narrower than wanted its gap is
};

std::vector<Place> Candidates(const Slab& s, Vec2 target, const PilotPlanner::Area& area, float room) {
    std::vector<float> xs{area.minX, area.maxX}, ys{area.minY, area.maxY};
    for (const auto* b : s.boxes) {
        for (float x : {b->min.x, b->max.x})
            if (x > area.minX && x < area.maxX) xs.push_back(x);
        for (float y : {b->min.y, b->max.y})
            if (y > area.minY && y < area.maxY) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // A cell's edge that is an obstacle's wants room; the edge of the area does not.
    auto wall = [&](float v, bool isX) {
        for (const auto* b : s.boxes)
            if (isX ? (v == b->min.x || v == b->max.x) : (v == b->min.y || v == b->max.y)) return true;
        return false;
    };
    std::vector<Place> all;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const Vec2 centre{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            if (!FreeIn(centre, s)) continue;
            // Free cells side by side make one gap: measure it across, stepping over free neighbours.
            size_t x0 = i, x1 = i + 1, y0 = j, y1 = j + 1;
            while (x0 > 0 && FreeIn({(xs[x0 - 1] + xs[x0]) / 2, centre.y}, s)) --x0;
            while (x1 + 1 < xs.size() && FreeIn({(xs[x1] + xs[x1 + 1]) / 2, centre.y}, s)) ++x1;
            while (y0 > 0 && FreeIn({centre.x, (ys[y0 - 1] + ys[y0]) / 2}, s)) --y0;
            while (y1 + 1 < ys.size() && FreeIn({centre.x, (ys[y1] + ys[y1 + 1]) / 2}, s)) ++y1;
            const float lo_x = xs[x0] + (wall(xs[x0], true) ? room : 0),
                        hi_x = xs[x1] - (wall(xs[x1], true) ? room : 0);
            const float lo_y = ys[y0] + (wall(ys[y0], false) ? room : 0),
                        hi_y = ys[y1] - (wall(ys[y1], false) ? room : 0);
            float cramped = 0;
            // Too narrow for the room wanted: its middle, and a cost for it.
            auto place = [&cramped](float t, float lo, float hi, float c0, float c1, float g0, float g1) {
                if (lo > hi) {
                    cramped += lo - hi;
                    return (g0 + g1) / 2;
                }
                const float a = std::max(lo, c0), b = std::min(hi, c1);
                return a <= b ? std::clamp(t, a, b) : std::clamp(t, lo, hi);
            };
            const Vec2 p{place(target.x, lo_x, hi_x, xs[i], xs[i + 1], xs[x0], xs[x1]),
                         place(target.y, lo_y, hi_y, ys[j], ys[j + 1], ys[y0], ys[y1])};
            if (FreeIn(p, s)) all.push_back({p, cramped});
        }
    std::sort(all.begin(), all.end(),
              [&](const Place& a, const Place& b) { return (a.at - target).Length() < (b.at - target).Length(); });
    std::vector<Place> picked;
    for (const Place& p : all) {
        if (picked.size() >= kCandidates) break;
        bool near = false;
        for (const Place& q : picked) near = near || (p.at - q.at).Length() < kApart;
        if (!near) picked.push_back(p);
    }
    return picked;
}

}  // namespace

float PilotPlanner::MoveTime(Vec2 a, Vec2 b, const Limits& l) {
    const float dx = std::fabs(b.x - a.x), dy = b.y - a.y;
    const float t = std::max(dx / (l.lateral * kUse), dy > 0 ? dy / (l.up * kUse) : -dy / (l.down * kUse));
    // Small corrections settle quicker than a long move.
    return t + l.settle * std::min(1.0f, (b - a).Length() / 8);
}

bool PilotPlanner::Crosses(Vec2 a, Vec2 b, const Box& box) {
    // Clip the segment against the box's x and y ranges (open box: touching its edge is clear).
    float t0 = 0, t1 = 1;
    const Vec2 d = b - a;
    auto clip = [&](float p, float q) {
        if (p == 0) return q > 0;
        const float r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-d.x, a.x - box.min.x) || !clip(d.x, box.max.x - a.x) || !clip(-d.y, a.y - box.min.y) ||
        !clip(d.y, box.max.y - a.y))
        return false;
    if (t1 - t0 <= 1e-5f) return false;
    const Vec2 mid = a + d * ((t0 + t1) / 2);
    return InsideXY(mid, box);
}

PilotPlanner::Result PilotPlanner::Plan(Vec3 ball, const Limits& limits, const Area& area,
                                        const std::vector<Box>& obstacles, const std::vector<Vec3>& goals) {
    Result out;
    const Vec2 here{ball.x, ball.y};
    const std::vector<Slab> slabs = Slabs(ball.z, obstacles);
    out.slabs = static_cast<int>(slabs.size());
    const Vec2 next = GoalAfter(ball.z, ball, goals);
    if (slabs.empty()) {
        out.aim = {next.x, next.y, ball.z};
        return out;
    }

    struct Node {
        Vec2 at;
        float cost = 0;  // of the place itself: how far from where the pilot wants to be, how cramped
        int from = -1;
    };
    const bool inFirst = slabs.front().z0 <= ball.z + 1e-3f;
    std::vector<std::vector<Node>> layers(slabs.size());
    for (size_t s = 0; s < slabs.size(); ++s) {
        const Vec2 target = GoalAfter(slabs[s].z0, ball, goals);
        for (const Place& c : Candidates(slabs[s], target, area, limits.room))
            layers[s].push_back({c.at, (c.at - target).Length() + kNarrow * c.cramped});
        const bool inArea = here.x >= area.minX && here.x <= area.maxX && here.y >= area.minY && here.y <= area.maxY;
        if (s == 0 && inFirst && inArea && FreeIn(here, slabs[0]))
            layers[0].push_back({here, (here - target).Length()});
    }

    // The cost of going from a place (in slab `from`, or the ball when from < 0) to one in slab to.
    auto step = [&](Vec2 a, int from, Vec2 b, size_t to) {
        const Slab& sb = slabs[to];
        const float leaves = from < 0 ? ball.z : slabs[static_cast<size_t>(from)].z1;
        float room = std::max(0.0f, sb.z0 - leaves);
        if (from >= 0 && SegmentFreeIn(a, b, slabs[static_cast<size_t>(from)]))
            room += slabs[static_cast<size_t>(from)].z1 - slabs[static_cast<size_t>(from)].z0;
        if (SegmentFreeIn(a, b, sb))
            room += sb.z1 - sb.z0;
        else if (from < 0 && inFirst && to == 0)
            room = 0;  // inside the slab: only a clear line will do
        const float spare = room / std::max(limits.forward, 1.0f) - MoveTime(a, b, limits);
        float cost = kMoveCost * (b - a).Length();
        if (spare < 0)
            cost += kLate + kLatePerSecond * -spare;
        else if (spare < kSlack)
            cost += kTight * (kSlack - spare) / kSlack;
        return cost;
    };

    std::vector<std::vector<float>> total(slabs.size());
    for (size_t s = 0; s < slabs.size(); ++s) {
        total[s].assign(layers[s].size(), std::numeric_limits<float>::max());
        for (size_t j = 0; j < layers[s].size(); ++j) {
            Node& n = layers[s][j];
            if (s == 0) {
                total[s][j] = n.cost + step(here, -1, n.at, 0);
                continue;
            }
            for (size_t i = 0; i < layers[s - 1].size(); ++i) {
                const float c = total[s - 1][i] + n.cost + step(layers[s - 1][i].at, static_cast<int>(s - 1), n.at, s);
                if (c < total[s][j]) {
                    total[s][j] = c;
                    n.from = static_cast<int>(i);
                }
            }
        }
    }
    // The best last place, back to the first slab.
    size_t s = slabs.size() - 1;
    while (layers[s].empty() && s > 0) --s;
    if (layers[s].empty()) {
        out.aim = {next.x, next.y, ball.z};
        out.blocked = true;
        return out;
    }
    int j = static_cast<int>(std::min_element(total[s].begin(), total[s].end()) - total[s].begin());
    out.blocked = total[s][static_cast<size_t>(j)] >= kLate;
    while (s > 0) {
        const int from = layers[s][static_cast<size_t>(j)].from;
        if (from < 0) break;
        j = from;
        --s;
    }
    const Vec2 first = layers[s][static_cast<size_t>(j)].at;
    const Slab& slab = slabs[s];

    // Inside the first slab, or too close to it to go anywhere else first: straight there.
    // Otherwise the next goal, as long as the first place can still be reached from its line.
    if (s == 0 && !inFirst) {
        const float seconds = (slab.z0 - ball.z) / std::max(limits.forward, 1.0f);
        if (MoveTime(here, first, limits) + 2 * kSlack < seconds && MoveTime(next, first, limits) + kSlack < seconds) {
            out.aim = {next.x, next.y, ball.z};
            return out;
        }
    }
    out.aim = {first.x, first.y, slab.z0};
    return out;
}
