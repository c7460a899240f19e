#pragma once
// A path of cubic Bezier segments through its points. Before the first frame every segment is
// built from a point and the next one (the next point's handle mirrored) and measured in ten
// straight pieces, so a position can be looked up by distance along the path.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "race/Bezier.h"

struct PathPoint {
    eng::Vec3 p1{};
    eng::Vec3 h1{};  // handle, offset from p1
    Bezier bezier;   // segment to the next point
    float distance = 0;
    std::vector<float> internalDistance = std::vector<float>(10);
};

class BezierPath : public eng::Component {
public:
    std::vector<PathPoint> points;

    void Start() override;
    eng::Vec3 GetPositionByT(float t);
    eng::Vec3 GetPositionByDistance(float dist);
    // Moves the whole path, before or after its start; its lengths stay as measured.
    void Shift(eng::Vec3 by);

private:
    eng::Vec3 Fallback() const;  // a path too short to have a segment
};
