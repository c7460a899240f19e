#pragma once
// The scripted pilot's way through what lies ahead, as geometry alone. The stretch ahead is cut
// where the set of obstacles changes; within one cut (a slab) the ball must keep clear of the same
// boxes. For every slab the planner picks a place to be, as near as it can to where the pilot
// wants to go (its goals: the rings, the low line over the zones), such that each next place can
// be reached in time at the ball's steering limits; then it says where to steer now.
#include <vector>

#include "engine/Math.h"

class PilotPlanner {
public:
    // An obstacle, already grown by the ball's radius and the pilot's clearance.
    struct Box {
        eng::Vec3 min, max;
    };
    struct Limits {
        float forward = 25;                            // units per second along the track
        float lateral = 40, up = 36.4f, down = 43.6f;  // units per second at full deflection
        float settle = 0.2f;                           // seconds the thumb needs to settle on a new aim
        float room = 0.6f;                             // units kept inside a gap's edges where it can
    };
    // Where the ball's centre may go.
    struct Area {
        float minX = -240, maxX = 262, minY = 2.5f, maxY = 196;
    };
    struct Result {
        eng::Vec3 aim;         // steer towards its x and y now
        bool blocked = false;  // no place found that can be reached in time: the least bad was taken
        int slabs = 0;         // how many slabs lay ahead
    };

    // goals: where the pilot wants to be, by rising z, all ahead of the ball. Without goals it
    // keeps its line at a safe height.
    static Result Plan(eng::Vec3 ball, const Limits& limits, const Area& area, const std::vector<Box>& obstacles,
                       const std::vector<eng::Vec3>& goals);

    // Seconds to go from a to b, sideways and up or down, at the limits.
    static float MoveTime(eng::Vec2 a, eng::Vec2 b, const Limits& limits);
    // Whether the segment from a to b crosses the box's x-y extent.
    static bool Crosses(eng::Vec2 a, eng::Vec2 b, const Box& box);

    static constexpr float kCruiseLow = 6, kCruiseHigh = 30;
};
