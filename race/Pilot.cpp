/*
 * Turns the ball's surroundings into a joystick deflection. Scan sorts the scene's box colliders
 * into rings, zones and obstacles and keeps handles to them; Ready repeats it whenever the ball's
 * handle is empty. Target picks an aim from rings and zones and then shifts it around obstacles,
 * and Deflection converts the offset to that aim into stick values. Bounds are read afresh on each
 * call, so a box that moves is seen where it now stands.
 */
#include "race/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "race/PlayerController.h"

namespace {

constexpr float kRingReach = 220;  // how far ahead a ring is worth heading for
constexpr float kLookAhead = 90;   // obstacles farther ahead are ignored for now
constexpr float kNear = 30;        // closer than this, the way there must be clear too
constexpr float kResponse = 5;     // per second: how briskly an offset is closed
// Equals PlayerController's sink of 0.06 per frame at 60 frames a second.
constexpr float kSinkPerSecond = 3.6f;

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

Pilot::Pilot(eng::Scene& scene) : scene_(scene) {}

// Empties everything first, so without a ball the lists stay empty and Ready reports false. The
// gain and radius keep their earlier values when the ball lacks the matching component.
void Pilot::Scan() {
    obstacles_.clear();
    zones_.clear();
    rings_.clear();
    ball_ = {};
    eng::GameObject* ball = scene_.Find("Player");
    if (!ball) return;
    ball_ = ball->handle();
    if (auto* pc = ball->GetComponent<PlayerController>(); pc && pc->inputsmoothness > 0) gain_ = pc->inputsmoothness;
    if (auto* sphere = ball->GetComponent<eng::SphereCollider>()) radius_ = sphere->WorldRadius();
    for (auto& root : scene_.roots())
        for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(false)) {
            const auto h = box->handle<eng::BoxCollider>();
            // The name is tested before the tag, so a box that has both counts as a ring and never
            // as something to dodge.
            if (Contains(box->gameObject().name(), "Point"))
                rings_.push_back(h);
            else if (Contains(box->tag(), "Obstacle"))
                (box->isTrigger ? zones_ : obstacles_).push_back(h);
        }
}

bool Pilot::Ready() {
    if (!ball_) Scan();  // first use, or the scene was loaded again
    return static_cast<bool>(ball_);
}

bool Pilot::Inside(const Box& b, float margin, float x, float y) {
    return x > b.min.x - margin && x < b.max.x + margin && y > b.min.y - margin && y < b.max.y + margin;
}

// A box stays in the list until its far face is a ball radius behind z, so the aim does not swing
// back while the ball is still beside it. Sorting by near face lets Target handle obstacles in the
// order they are met.
std::vector<Pilot::Box> Pilot::ObstaclesNear(float z) const {
    std::vector<Box> out;
    for (const auto& h : obstacles_)
        if (auto* c = h.get()) {
            const auto b = c->WorldBounds();
            if (b.max.z > z - radius_ && b.min.z < z + kLookAhead) out.push_back({b.min, b.max});
        }
    std::sort(out.begin(), out.end(), [](const Box& a, const Box& b) { return a.min.z < b.min.z; });
    return out;
}

eng::Vec3 Pilot::Target() {
    if (!Ready()) return {};
    const eng::Vec3 p = ball_->transform().position();

    // Head for the next ring, else fly low over the next zone, else cruise.
    eng::Vec3 target{p.x, kCruiseHeight, p.z + kLookAhead};
    float best = std::numeric_limits<float>::max();
    for (const auto& h : rings_)
        if (auto* c = h.get()) {
            const auto b = c->WorldBounds();
            // Skips rings already passed, those over 220 ahead and those no nearer than the best
            // so far.
            if (b.max.z < p.z || b.min.z - p.z > kRingReach || b.min.z >= best) continue;
            best = b.min.z;
            target = (b.min + b.max) * 0.5f;
        }
    // A zone under way or just ahead wins over a ring that lies beyond it: low flight pays too.
    {
        float zoneBest = std::numeric_limits<float>::max();
        for (const auto& h : zones_)
            if (auto* c = h.get()) {
                const auto b = c->WorldBounds();
                if (b.max.z < p.z || b.min.z - p.z > kNear || b.min.z >= zoneBest) continue;
                // With the chosen ring starting at z 150, a zone ending at 200 loses to it, while
                // one ending at 140 takes the aim.
                if (best != std::numeric_limits<float>::max() && best < b.max.z) continue;
                zoneBest = b.min.z;
                // Half the width caps the inset so the clamp's bounds cannot cross: a zone 4 wide
                // gets 2, and both bounds meet at its middle.
                const float inset = std::min(3.0f, (b.max.x - b.min.x) / 2);
                target = {std::clamp(p.x, b.min.x + inset, b.max.x - inset), kLowHeight, std::max(b.min.z, p.z + 10)};
            }
    }

    // Push the aim out of the way of what stands in front: beside or above, whichever is nearer.
    const float margin = radius_ + 1.8f;
    const auto near = ObstaclesNear(p.z);
    auto blocked = [&](float x, float y) {
        for (const Box& b : near)
            if (Inside(b, margin, x, y)) return true;
        return false;
    };
    // Shifts build on each other: each box is tested against the aim as the boxes before it left
    // it.
    for (const Box& b : near) {
        bool inWay = Inside(b, margin, target.x, target.y);
        // For a box under 30 ahead a clear aim is not enough, so nine points from the ball's x and
        // y to the aim's are tested as well.
        if (!inWay && b.min.z - p.z < kNear)
            for (int i = 0; i <= 8 && !inWay; ++i) {
                const float f = static_cast<float>(i) / 8;
                inWay = Inside(b, margin, p.x + (target.x - p.x) * f, p.y + (target.y - p.y) * f);
            }
        if (!inWay) continue;
        // The extra 0.5 puts each way round just outside the margin that Inside tests.
        const eng::Vec2 options[] = {{b.min.x - margin - 0.5f, target.y},
                                     {b.max.x + margin + 0.5f, target.y},
                                     {target.x, b.max.y + margin + 0.5f}};
        eng::Vec2 pick = options[0];
        float pickCost = std::numeric_limits<float>::max();
        for (const eng::Vec2& o : options) {
            if (o.y > PlayerController::kMaxY - 5) continue;
            // A way blocked by another obstacle costs 1000 more, so it is taken only when no clear
            // one is left, and then the shortest wins.
            const float cost = (o - eng::Vec2{p.x, p.y}).Length() + (blocked(o.x, o.y) ? 1000 : 0);
            if (cost < pickCost) {
                pickCost = cost;
                pick = o;
            }
        }
        target.x = pick.x;
        target.y = pick.y;
    }
    target.y = std::max(target.y, kLowHeight);
    return target;
}

// Only x and y count, since forward flight is not steered. At gain 40, an aim 4 units to the right
// gives 4 * 5 / 40 = 0.5. The sink is added to the vertical part, so holding level takes 3.6 / 40
// = 0.09 upwards.
eng::Vec2 Pilot::Deflection(eng::Vec3 from, eng::Vec3 to) const {
    const float vx = std::clamp((to.x - from.x) * kResponse, -gain_, gain_);
    const float vy = std::clamp((to.y - from.y) * kResponse + kSinkPerSecond, -gain_, gain_);
    eng::Vec2 d{vx / gain_, vy / gain_};
    // Scaling both parts together keeps the direction when a corner deflection is longer than 1.
    if (const float len = d.Length(); len > 1) d = d * (1 / len);
    return d;
}

eng::Vec2 Pilot::Steer() {
    if (!Ready()) return {};
    return Deflection(ball_->transform().position(), Target());
}

eng::Vec2 Pilot::SteerTowards(eng::Vec3 point) {
    if (!Ready()) return {};
    return Deflection(ball_->transform().position(), point);
}
