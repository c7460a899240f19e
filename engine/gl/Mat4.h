#pragma once
// Column-major 4x4 matrices, laid out the way glUniformMatrix4fv takes them.
#include <array>

#include "engine/Math.h"

namespace eng::gl {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }

    // Position, rotation and scale of a scene object.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        const Vec3 cols[3] = {q * Vec3{s.x, 0, 0}, q * Vec3{0, s.y, 0}, q * Vec3{0, 0, s.z}};
        for (int c = 0; c < 3; ++c) {
            r.at(0, c) = cols[c].x;
            r.at(1, c) = cols[c].y;
            r.at(2, c) = cols[c].z;
        }
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // World to camera space, the camera looking along its +z (the engine's convention).
    static Mat4 View(Vec3 position, Quat rotation) {
        const Quat inv = rotation.Inverse();
        Mat4 r;
        const Vec3 cols[3] = {inv * Vec3{1, 0, 0}, inv * Vec3{0, 1, 0}, inv * Vec3{0, 0, 1}};
        for (int c = 0; c < 3; ++c) {
            r.at(0, c) = cols[c].x;
            r.at(1, c) = cols[c].y;
            r.at(2, c) = cols[c].z;
        }
        const Vec3 t = inv * (-position);
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }

    // Matches Camera::WorldToScreenPoint: clip w is the camera-space z, so +z is in front.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
        const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
        Mat4 r;
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
        r.at(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
        r.at(3, 2) = 1;
        return r;
    }

    // Screen pixels, origin top left, y down.
    static Mat4 ScreenOrtho(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2 / width;
        r.at(1, 1) = -2 / height;
        r.at(0, 3) = -1;
        r.at(1, 3) = 1;
        return r;
    }

    // A unit square placed as the screen rectangle x, y, w, h.
    static Mat4 Rect(float x, float y, float w, float h) {
        Mat4 r;
        r.at(0, 0) = w;
        r.at(1, 1) = h;
        r.at(0, 3) = x;
        r.at(1, 3) = y;
        return r;
    }
};

}  // namespace eng::gl
