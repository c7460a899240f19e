#pragma once
// A scripted pilot: looks at the track the way a player does (where the ball is, the obstacles,
// the low-flight zones, the rings) and decides the joystick deflection for this frame. It only
// decides input; the ball still moves by the game's own rules. Its skill sets how far ahead it
// looks, how late and how unsteadily its thumb follows; the wobble comes from its own seeded
// numbers, so a run flown again with the same seed is the same run.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "race/PilotPlanner.h"
#include "race/PilotSkill.h"

namespace eng {
class Scene;
}

class Pilot {
public:
    explicit Pilot(eng::Scene& scene, const PilotSkill& skill = PilotSkill::Expert(), uint64_t seed = 1);

    // Deflection for this frame (call once a frame): x right, y up, at most 1 long. Zero when
    // there is no ball.
    eng::Vec2 Steer();
    // Straight at a point with no regard for what is in between, and no skill.
    eng::Vec2 SteerTowards(eng::Vec3 point);
    // Where Steer heads this frame.
    eng::Vec3 Target();
    const PilotSkill& skill() const { return skill_; }

    // Height flown over the zones, below the affixed limit of 5.
    static constexpr float kLowHeight = 2.5f;
    static constexpr float kCruiseHeight = 8;

private:
    struct Seen {
        eng::Handle<eng::Collider> collider;
        eng::Vec3 centre{};
        eng::Vec3 velocity{};  // units per second: some obstacles move along paths
        bool fresh = true;
    };
    void Scan();
    bool Ready();
    void Watch();
    void Plan();
    std::vector<eng::Vec3> Goals(eng::Vec3 ball, const PilotPlanner::Limits& limits,
                                 const std::vector<PilotPlanner::Box>& boxes) const;
    eng::Vec2 Deflection(eng::Vec3 from, eng::Vec3 to, float response) const;
    float Forward() const;
    float LowHeight() const;
    float Gaussian();

    eng::Scene& scene_;
    PilotSkill skill_;
    uint64_t random_;
    eng::Handle<eng::GameObject> ball_;
    std::vector<Seen> obstacles_;
    std::vector<eng::Handle<eng::Collider>> zones_, rings_;
    float gain_ = 40;
    float radius_ = 1;
    eng::Vec3 aim_{};
    int sincePlan_ = -1;
    long frame_ = -1;              // the last frame Watch saw
    std::deque<eng::Vec2> thumb_;  // decisions not yet reached the stick
    eng::Vec2 wobble_{};
};
