/*
 * Supplies plain value types whose arithmetic hands back new values, with Vec3::operator+= as the
 * one operator that changes its object. Vec3 builds its lengths on Dot, and Quat turns vectors
 * with Vec3::Cross. Quaternions compose right to left: (a * b) * v equals a * (b * v), so a
 * parent's rotation goes on the left of its child's. The rotation and inverse formulas hold only
 * for unit quaternions, and nothing here renormalises one.
 */
#pragma once
// Small vector, colour and rotation types. y is up and the track runs along +z; angles in degrees.
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr float SqrMagnitude() const { return Dot(*this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Lengths up to 1e-12 give the zero vector instead of a division by almost nothing, so callers
    // must allow for a result that has no direction. {3, 0, 4} has length 5 and gives {0.6, 0,
    // 0.8}.
    Vec3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-12f ? *this * (1.0f / m) : Vec3{};
    }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

// Unit quaternion. Euler angles apply z, then x, then y (the usual game-engine order).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    Vec3 EulerAngles() const;  // each in [0, 360)
    // Inline: every world position of the physics step composes a chain of these.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Expands q * v * inverse(q) into two cross products. For 90 degrees about y, u = {0, 0.707,
    // 0} and w = 0.707; v = {0, 0, 1} gives t = {1.414, 0, 0}, then v + {1, 0, 0} + {0, 0, -1} =
    // {1, 0, 0}.
    Vec3 operator*(Vec3 v) const {                 // rotate v
        if (x == 0 && y == 0 && z == 0) return v;  // most of the scene is not rotated
        const Vec3 u{x, y, z};
        const Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    // The conjugate, which undoes the rotation only at unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components exactly, so q and -q differ although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    bool ApproxEquals(Quat o, float eps = 1e-4f) const;
};

}  // namespace eng
