#pragma once
// A scripted pilot: looks at the track the way a player does (where the ball is, the obstacles,
// the low-flight zones, the rings) and decides the joystick deflection for this frame. It only
// decides input; the ball still moves by the game's own rules.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Physics.h"

namespace eng {
class Scene;
}

class Pilot {
public:
    explicit Pilot(eng::Scene& scene);

    // Deflection for this frame: x right, y up, at most 1 long. Zero when there is no ball.
    eng::Vec2 Steer();
    // Straight at a point with no regard for what is in between.
    eng::Vec2 SteerTowards(eng::Vec3 point);
    // Where Steer heads this frame.
    eng::Vec3 Target();

    // Height flown over the zones, below the affixed limit of 5.
    static constexpr float kLowHeight = 2.5f;
    static constexpr float kCruiseHeight = 8;

private:
    struct Box {
        eng::Vec3 min, max;
    };
    void Scan();
    bool Ready();
    eng::Vec2 Deflection(eng::Vec3 from, eng::Vec3 to) const;
    std::vector<Box> ObstaclesNear(float z) const;
    static bool Inside(const Box& b, float margin, float x, float y);

    eng::Scene& scene_;
    eng::Handle<eng::GameObject> ball_;
    std::vector<eng::Handle<eng::BoxCollider>> obstacles_, zones_, rings_;
    float gain_ = 40;
    float radius_ = 1;
};
