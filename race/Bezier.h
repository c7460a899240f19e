#pragma once
// One cubic Bezier segment from p1 to p2, handles given as offsets from their points. The curve's
// coefficients are cached and recomputed only when a control point has moved.
#include "engine/Math.h"

class Bezier {
public:
    Bezier() = default;
    Bezier(eng::Vec3 v0, eng::Vec3 v1, eng::Vec3 v2, eng::Vec3 v3);

    eng::Vec3 p1{}, h1{}, h2{}, p2{};
    eng::Vec3 b0{}, b1{}, b2{}, b3{};  // the control points the coefficients were made from
    float Ax = 0, Ay = 0, Az = 0;
    float Bx = 0, By = 0, Bz = 0;
    float Cx = 0, Cy = 0, Cz = 0;

    eng::Vec3 GetPointAtTime(float t);
    void SetConstant();
    void CheckConstant();
};
