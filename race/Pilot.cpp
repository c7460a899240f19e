/*
 * Turns the scene into a stick deflection in three stages: what is around, where to go, how far to
 * push. Scan sorts the colliders into obstacles, zones and rings once per ball. Target then
 * refreshes the obstacle velocities through Watch and has Plan choose a new aim on every third
 * call, from padded obstacle boxes and the points Goals returns. Steer turns the aim into a push,
 * passes it through the thumb_ queue and adds the wobble, so each call moves the delay on by one
 * frame.
 */
#include "race/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "race/PlayerController.h"

namespace {

constexpr float kSinkPerSecond = PlayerController::kSinkPerFrame * 60;
constexpr int kPlanEvery = 3;           // frames between two looks at the way ahead
constexpr float kWobbleSeconds = 0.3f;  // how long a wobble of the thumb lasts
constexpr float kZoneInset = 3;
constexpr float kMoverDoubt = 0.25f;  // seconds of a moving obstacle's speed added around it
constexpr float kWobbleRoom = 12;     // height kept off the ground per unit of wobble
constexpr float kHighestLow = 4.4f;   // still affixed (below 5)
constexpr float kRoom = 0.5f;         // kept inside a gap's edges by the steadiest thumb

bool Contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

eng::Vec3 Centre(const eng::Collider::Bounds& b) { return (b.min + b.max) * 0.5f; }

}  // namespace

Pilot::Pilot(eng::Scene& scene, const PilotSkill& skill, uint64_t seed) : scene_(scene), skill_(skill), random_(seed) {}

float Pilot::Gaussian() {
    // Box-Muller on our own numbers, so the wobble is the same on every machine's library.
    const double u1 = (static_cast<double>(SplitMix(random_) >> 11) + 1) / 9007199254740993.0;
    // The 1 added to u1 keeps it above zero, where the logarithm would be infinite; u2 only feeds
    // the cosine and may be zero.
    const double u2 = static_cast<double>(SplitMix(random_) >> 11) / 9007199254740992.0;
    return static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2));
}

void Pilot::Scan() {
    obstacles_.clear();
    zones_.clear();
    rings_.clear();
    ball_ = {};
    thumb_.clear();
    // Makes the next Target call plan at once instead of following an aim from before the scan.
    sincePlan_ = -1;
    eng::GameObject* ball = scene_.Find("Player");
    if (!ball) return;
    ball_ = ball->handle();
    // Deflection divides by gain_, so a zero or negative value leaves the earlier gain in place.
    if (auto* pc = ball->GetComponent<PlayerController>(); pc && pc->inputsmoothness > 0) gain_ = pc->inputsmoothness;
    if (auto* sphere = ball->GetComponent<eng::SphereCollider>()) radius_ = sphere->WorldRadius();
    for (auto& root : scene_.roots())
        for (auto* c : root->GetComponentsInChildren<eng::Collider>(false)) {
            if (&c->gameObject() == ball) continue;
            const auto h = c->handle<eng::Collider>();
            // The name is tested before the tag, so an object with "Point" in its name is a ring
            // even when it is tagged as an obstacle.
            if (Contains(c->gameObject().name(), "Point"))
                rings_.push_back(h);
            else if (Contains(c->tag(), "Obstacle") && c->isTrigger)
                zones_.push_back(h);
            else if (Contains(c->tag(), "Obstacle"))
                obstacles_.push_back({h, Centre(c->WorldBounds())});
        }
    // The thumb starts still, and lags from there.
    const int lag = static_cast<int>(std::lround(skill_.reactionDelay * 60));
    // One entry per frame of delay: 0.2 seconds gives 12, and the push and pop in Steer keep the
    // count there. With no delay the queue is empty between calls, and a push is used in the frame
    // that decided it.
    thumb_.assign(static_cast<size_t>(std::max(lag, 0)), eng::Vec2{});
}

bool Pilot::Ready() {
    if (!ball_) Scan();  // first use, or the scene was loaded again
    return static_cast<bool>(ball_);
}

// Noise 0.1 gives 2.5 + 1.2 = 3.7; noise 0.2 would give 4.9 and is held at 4.4.
float Pilot::LowHeight() const {
    // An unsteady thumb keeps further off the ground, still low enough to count as affixed.
    return std::min(kLowHeight + kWobbleRoom * skill_.steeringNoise, kHighestLow);
}

// The floor of 1 keeps the divisions by forward speed in Goals and Plan finite when the ball
// stands still.
float Pilot::Forward() const {
    const auto* pc = ball_ ? ball_->GetComponent<PlayerController>() : nullptr;
    return pc ? std::max(pc->speed, 1.0f) : 25.0f;
}

// Measures velocities from the change in position since the last frame seen. A second call in the
// same frame returns early, as no time has passed to divide by; skipped frames are averaged over.
void Pilot::Watch() {
    const long now = eng::Time::frameCount();
    if (now == frame_) return;
    const float dt = frame_ < 0 ? 0 : static_cast<float>(now - frame_) * eng::Time::kFrame;
    frame_ = now;
    for (Seen& s : obstacles_)
        if (auto* c = s.collider.get()) {
            const eng::Vec3 at = Centre(c->WorldBounds());
            // A first sighting gets zero velocity, because its stored centre dates from the scan
            // and not from the previous watched frame.
            s.velocity = s.fresh || dt <= 0 ? eng::Vec3{} : (at - s.centre) * (1 / dt);
            s.centre = at;
            s.fresh = false;
        }
}

// Returns the points in rising z, which the binary search below and the planner's choice of the
// next goal rely on. The boxes must already be padded, since a point is tested here without the
// ball's size.
std::vector<eng::Vec3> Pilot::Goals(eng::Vec3 ball, const PilotPlanner::Limits& limits,
                                    const std::vector<PilotPlanner::Box>& boxes) const {
    const float reach = ball.z + skill_.lookAhead;
    auto blocked = [&](eng::Vec3 p) {
        for (const auto& b : boxes)
            if (p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y && p.z > b.min.z && p.z < b.max.z)
                return true;
        return false;
    };
    auto inTime = [&](eng::Vec3 a, eng::Vec3 b) {
        return PilotPlanner::MoveTime({a.x, a.y}, {b.x, b.y}, limits) <= (b.z - a.z) / limits.forward;
    };

    // The rings first: each one that can be reached from the one before.
    std::vector<eng::Vec3> rings;
    for (const auto& h : rings_)
        if (auto* c = h.get()) {
            const auto b = c->WorldBounds();
            const eng::Vec3 at = Centre(b);
            if (b.max.z > ball.z && at.z <= reach && !blocked(at)) rings.push_back(at);
        }
    std::sort(rings.begin(), rings.end(), [](eng::Vec3 a, eng::Vec3 b) { return a.z < b.z; });
    std::vector<eng::Vec3> goals;
    eng::Vec3 prev = ball;
    // A ring level with the previous point, or one whose centre is behind the ball while its far
    // side is still ahead, is kept without a time check. A ring out of reach is dropped, and the
    // next is judged from the last one kept.
    for (const eng::Vec3& r : rings)
        if (r.z <= prev.z || inTime(prev, r)) {
            goals.push_back(r);
            prev = r;
        }

    // Then the zones, low along each one, where that still leaves every ring in reach.
    for (const auto& h : zones_) {
        auto* c = h.get();
        if (!c) continue;
        const auto b = c->WorldBounds();
        if (b.max.z - kZoneInset <= ball.z || b.min.z > reach) continue;
        // A zone from z 100 to 120 is flown from 103 to 117; with the ball already at 110, from
        // 111.
        const float z0 = std::max(b.min.z + kZoneInset, ball.z + 1), z1 = b.max.z - kZoneInset;
        if (z1 <= z0) continue;
        const auto at = std::lower_bound(goals.begin(), goals.end(), z0, [](eng::Vec3 g, float z) { return g.z < z; });
        if (at != goals.end() && at->z < z1) continue;  // a ring over the zone: the ring decides
        const eng::Vec3 before = at == goals.begin() ? ball : *(at - 1);
        // In a zone narrower than twice the inset, half its width is used, so the clamp's bounds
        // meet at the middle instead of crossing.
        const float inset = std::min(kZoneInset, (b.max.x - b.min.x) / 2);
        const float x = std::clamp(before.x, b.min.x + inset, b.max.x - inset);
        const eng::Vec3 in{x, LowHeight(), z0}, out{x, LowHeight(), z1};
        if (blocked(in) || blocked(out) || !inTime(before, in)) continue;
        if (at != goals.end() && !inTime(out, *at)) continue;
        // The exit goes in first and the entry before it, using the iterator the first insert
        // returns, because inserting invalidates the old one.
        goals.insert(goals.insert(at, out), in);
    }
    return goals;
}

void Pilot::Plan() {
    const eng::Vec3 p = ball_->transform().position();
    PilotPlanner::Limits limits;
    limits.forward = Forward();
    limits.lateral = gain_;
    // The ball sinks on its own, which takes from the climb and adds to the descent.
    limits.up = std::max(gain_ - kSinkPerSecond, 1.0f);
    limits.down = gain_ + kSinkPerSecond;
    limits.settle = skill_.reactionDelay + 1.5f / skill_.Response();
    limits.room = kRoom + kWobbleRoom * 2 * skill_.steeringNoise;

    // Boxes grow by the ball's radius so that the planner can treat the ball as a point. The extra
    // clearance applies sideways and in height, not along the track.
    const float grow = radius_ + skill_.clearance;
    std::vector<PilotPlanner::Box> boxes;
    for (const Seen& s : obstacles_) {
        auto* c = s.collider.get();
        if (!c) continue;
        auto b = c->WorldBounds();
        if (b.max.z < p.z - radius_ || b.min.z > p.z + skill_.lookAhead) continue;
        PilotPlanner::Box box{b.min, b.max};
        if (s.velocity.x != 0 || s.velocity.y != 0 || s.velocity.z != 0) {
            // Where it will be while the ball passes it, with some doubt around that.
            const float enter = std::clamp((b.min.z - p.z) / limits.forward, 0.0f, 3.0f);
            // For a box at 50 to 54 units ahead, a forward speed of 25 and a sideways speed of 4,
            // the ball enters after 2 s and leaves after 2.16 s. The box's x range then moves by 8
            // at its low edge and 8.64 at its high edge, and the doubt of 1 widens that to 7 and
            // 9.64.
            const float leave = std::clamp((b.max.z - p.z) / limits.forward, 0.0f, 3.0f);
            const eng::Vec3 a = s.velocity * enter, e = s.velocity * leave;
            const float doubt = s.velocity.Magnitude() * kMoverDoubt;
            box.min = b.min + eng::Vec3{std::min(a.x, e.x), std::min(a.y, e.y), std::min(a.z, e.z)} -
                      eng::Vec3{doubt, doubt, doubt};
            box.max = b.max + eng::Vec3{std::max(a.x, e.x), std::max(a.y, e.y), std::max(a.z, e.z)} +
                      eng::Vec3{doubt, doubt, doubt};
        }
        box.min = box.min - eng::Vec3{grow, grow, radius_};
        box.max = box.max + eng::Vec3{grow, grow, radius_};
        boxes.push_back(box);
    }
    PilotPlanner::Area area;
    area.minY = LowHeight();
    aim_ = PilotPlanner::Plan(p, limits, area, boxes, Goals(p, limits, boxes)).aim;
}

eng::Vec3 Pilot::Target() {
    if (!Ready()) return {};
    // Runs on frames without a plan too, so the velocities Plan reads span the latest step and not
    // three.
    Watch();
    if (sincePlan_ < 0 || ++sincePlan_ >= kPlanEvery) {
        Plan();
        sincePlan_ = 0;
    }
    return aim_;
}

// Asks for a speed proportional to the distance left, up to the full gain: 4 units off at response
// 5 and gain 40 is 20 / 40 = 0.5. The sink is added to the vertical speed, so at the right height
// the stick still pushes up enough to hold it. The z of both points is ignored.
eng::Vec2 Pilot::Deflection(eng::Vec3 from, eng::Vec3 to, float response) const {
    const float vx = std::clamp((to.x - from.x) * response, -gain_, gain_);
    const float vy = std::clamp((to.y - from.y) * response + kSinkPerSecond, -gain_, gain_);
    eng::Vec2 d{vx / gain_, vy / gain_};
    if (const float len = d.Length(); len > 1) d = d * (1 / len);
    return d;
}

eng::Vec2 Pilot::Steer() {
    if (!Ready()) return {};
    const eng::Vec3 aim = Target();
    // A late thumb still knows what it has already asked for: it steers from where the ball
    // will be once that is done, or it would overshoot every aim.
    eng::Vec3 from = ball_->transform().position();
    // Replays the queued pushes, each less one frame of sinking; the wobble is not foreseen.
    for (const eng::Vec2& d : thumb_)
        from = from + eng::Vec3{d.x * gain_, d.y * gain_ - kSinkPerSecond, 0} * eng::Time::kFrame;
    thumb_.push_back(Deflection(from, aim, skill_.Response()));
    eng::Vec2 d = thumb_.front();
    thumb_.pop_front();
    if (skill_.steeringNoise > 0) {
        const float keep = std::exp(-eng::Time::kFrame / kWobbleSeconds);
        // Scaled so that the wobble's spread on each axis settles at steeringNoise: the part kept
        // and the part added have variances that sum to its square, whatever the frame length.
        const float kick = skill_.steeringNoise * std::sqrt(1 - keep * keep);
        wobble_ = wobble_ * keep + eng::Vec2{Gaussian(), Gaussian()} * kick;
        d = d + wobble_;
    }
    // The wobble can carry a full push past length 1, so the limit is applied again.
    if (const float len = d.Length(); len > 1) d = d * (1 / len);
    return d;
}

// Leaves the thumb_ queue, the wobble and the plan untouched, so calling it does not alter what
// Steer does later.
eng::Vec2 Pilot::SteerTowards(eng::Vec3 point) {
    if (!Ready()) return {};
    return Deflection(ball_->transform().position(), point, 5);
}
