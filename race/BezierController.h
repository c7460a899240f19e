#pragma once
// Moves its object along the first of its paths while a run is under way, by segment parameter or
// by distance.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "race/BezierPath.h"

class BezierController : public eng::Component {
public:
    std::vector<eng::Handle<BezierPath>> path;
    float speed = 1;
    bool byDist = false;
    float t = 0;
    eng::Handle<BezierPath> current;

    void Awake() override;
    void Update() override;
};
