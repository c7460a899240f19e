/*
 * Builds quaternions from angles in degrees and turns them back into Euler angles, using one
 * rotation order both ways.
 */
#include "engine/Math.h"

#include <numbers>

namespace eng {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Rounding can leave a tiny negative angle at 360 itself; this makes it 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Rotation applied to a vector: first z, then x, then y.
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = ±90 the y and z turns share an axis, so y takes both: Euler(90, 30, 20) comes back
    // as (90, 10, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

bool Quat::ApproxEquals(Quat o, float eps) const {
    const float dot = x * o.x + y * o.y + z * o.z + w * o.w;
    // q and -q are the same rotation, hence the inner fabs. The default eps accepts about 1.6
    // degrees of difference.
    return std::fabs(std::fabs(dot) - 1.0f) < eps;
}

}  // namespace eng
