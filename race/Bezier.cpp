/*
 * Evaluates the segment as a cubic polynomial in t, refreshing its cached coefficients first if a
 * control point has moved by about 0.00001 or more since they were made.
 */
#include "race/Bezier.h"

namespace {
bool Moved(eng::Vec3 a, eng::Vec3 b) { return (a - b).SqrMagnitude() >= 1e-10f; }
}  // namespace

Bezier::Bezier(eng::Vec3 v0, eng::Vec3 v1, eng::Vec3 v2, eng::Vec3 v3) : p1(v0), h1(v1), h2(v2), p2(v3) {}

void Bezier::SetConstant() {
    // The p1 terms cancel, leaving three times the handle. With p1 0, h1 1, h2 -1 and p2 3, C is 3
    // and B and A are 0, so x is simply 3t.
    Cx = 3 * ((p1.x + h1.x) - p1.x);
    Bx = 3 * ((p2.x + h2.x) - (p1.x + h1.x)) - Cx;
    Ax = p2.x - p1.x - Cx - Bx;

    Cy = 3 * ((p1.y + h1.y) - p1.y);
    By = 3 * ((p2.y + h2.y) - (p1.y + h1.y)) - Cy;
    Ay = p2.y - p1.y - Cy - By;

    Cz = 3 * ((p1.z + h1.z) - p1.z);
    Bz = 3 * ((p2.z + h2.z) - (p1.z + h1.z)) - Cz;
    Az = p2.z - p1.z - Cz - Bz;
}

void Bezier::CheckConstant() {
    if (Moved(p1, b0) || Moved(h1, b1) || Moved(h2, b2) || Moved(p2, b3)) {
        SetConstant();
        b0 = p1;
        b1 = h1;
        b2 = h2;
        b3 = p2;
    }
}

eng::Vec3 Bezier::GetPointAtTime(float t) {
    CheckConstant();
    const float t2 = t * t, t3 = t2 * t;
    return {p1.x + t3 * Ax + t2 * Bx + Cx * t, p1.y + t3 * Ay + t2 * By + Cy * t, p1.z + t3 * Az + t2 * Bz + Cz * t};
}
