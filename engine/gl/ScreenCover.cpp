#include "engine/gl/ScreenCover.h"

#include "engine/gl/Shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InConvex(const std::array<Vec2, 4>& q, Vec2 p) {
    bool below = false, above = false;
    for (size_t i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        below |= c < 0;
        above |= c > 0;
    }
    return !(below && above);
}

void Bound(std::vector<ScreenBox>& parts) {
    ScreenBox all = parts.front();
    for (const ScreenBox& p : parts) all = Union(all, p);
    parts.assign(1, all);
}

}  // namespace

std::optional<ScreenBox> InsideQuad(const std::array<Vec2, 4>& q) {
    for (const Vec2& c : q)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return std::nullopt;
    // The second least and the second greatest of four.
    auto inner = [](float a, float b, float c, float d) {
        const float lo1 = std::min(a, b), hi1 = std::max(a, b), lo2 = std::min(c, d), hi2 = std::max(c, d);
        return Vec2{std::min(std::max(lo1, lo2), std::min(hi1, hi2)), std::max(std::min(hi1, hi2), std::max(lo1, lo2))};
    };
    const Vec2 x = inner(q[0].x, q[1].x, q[2].x, q[3].x), y = inner(q[0].y, q[1].y, q[2].y, q[3].y);
    const ScreenBox box{x.x, y.x, x.y, y.y};
    if (box.Empty()) return std::nullopt;
    for (const Vec2 c : {Vec2{box.x0, box.y0}, Vec2{box.x1, box.y0}, Vec2{box.x1, box.y1}, Vec2{box.x0, box.y1}})
        if (!InConvex(q, c)) return std::nullopt;
    // Pixel i is covered when its centre i + 0.5 is; one pixel more is given up for rounding.
    const ScreenBox pixels{std::ceil(box.x0 - 0.5f) + 1, std::ceil(box.y0 - 0.5f) + 1, std::floor(box.x1 - 0.5f),
                           std::floor(box.y1 - 0.5f)};
    if (pixels.Empty()) return std::nullopt;
    return pixels;
}

std::vector<ScreenBox> Uncovered(const ScreenBox& box, float nearest, const std::vector<Cover>& covers, size_t most) {
    std::vector<ScreenBox> parts{box}, next;
    for (const Cover& c : covers) {
        if (!(c.farthest < nearest)) continue;
        next.clear();
        for (const ScreenBox& p : parts) Subtract(p, c.box, next);
        parts.swap(next);
        if (parts.empty()) return parts;
        // Many small pieces go back to the box round them: less is left out, never too much.
        if (parts.size() > 4 * most) Bound(parts);
    }
    if (parts.size() > most) Bound(parts);
    return parts;
}

namespace {

// Where a point of the world lands on screen, and how far along the view it lies.
struct Seen {
    Vec2 at;
    float w;
};

Seen Project(const Mat4& mvp, Vec3 p, int width, int height) {
    float c[4];
    for (int r = 0; r < 4; ++r) c[r] = mvp.at(r, 0) * p.x + mvp.at(r, 1) * p.y + mvp.at(r, 2) * p.z + mvp.at(r, 3);
    return {{(c[0] / c[3] + 1) / 2 * static_cast<float>(width), (c[1] / c[3] + 1) / 2 * static_cast<float>(height)},
            c[3]};
}

// A face's share of the screen below which it is not worth testing others against.
constexpr float kLeastCover = 0.005f;
constexpr size_t kMostCovers = 48;

}  // namespace

void ScreenCovering::Begin(int width, int height, float nearClip) {
    width_ = width;
    height_ = height;
    near_ = nearClip;
    covers_.clear();
}

Held ScreenCovering::Hold(const Mat4& mvp, MeshKind mesh, bool opaqueBox) {
    Held held;
    const ScreenBox whole{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    // The corners of the unit shape's box (a flat one's four).
    const bool flat = mesh == MeshKind::Plane || mesh == MeshKind::Quad;
    std::array<Seen, 8> corners{};
    size_t n = 0;
    bool inFront = true;
    float nearest = 0;
    ScreenBox box{};
    for (int i = 0; i < 8; ++i) {
        Vec3 c{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        if (flat && (i & (mesh == MeshKind::Plane ? 2 : 4))) continue;
        if (mesh == MeshKind::Plane) c.y = 0;
        if (mesh == MeshKind::Quad) c.z = 0;
        const Seen s = Project(mvp, c, width_, height_);
        corners[n++] = s;
        inFront &= s.w > near_ * 1.01f && std::isfinite(s.at.x) && std::isfinite(s.at.y);
        if (n == 1) {
            nearest = s.w;
            box = {s.at.x, s.at.y, s.at.x, s.at.y};
        }
        nearest = std::min(nearest, s.w);
        box = Union(box, {s.at.x, s.at.y, s.at.x, s.at.y});
    }
    if (!inFront) return held;
    if (!covers_.empty()) {
        box = Intersect({std::floor(box.x0), std::floor(box.y0), std::ceil(box.x1), std::ceil(box.y1)}, whole);
        // Many triangles are set up again for each box they are drawn in: one box for those.
        const bool heavy = mesh == MeshKind::Sphere || mesh == MeshKind::Ring;
        const std::vector<ScreenBox> open =
            box.Empty() ? std::vector<ScreenBox>{} : Uncovered(box, nearest, covers_, heavy ? 1 : 4);
        if (open.empty()) {
            held.hidden = true;
            return held;
        }
        if (!(open.size() == 1 && open.front() == box)) {
            held.count = static_cast<uint8_t>(open.size());
            std::copy(open.begin(), open.end(), held.boxes.begin());
        }
    }
    // Each face of a drawn box is filled, at its inner box, by it or by the box's faces nearer
    // the camera.
    if (!opaqueBox || mesh != MeshKind::Box || covers_.size() >= kMostCovers) return held;
    const float screen = static_cast<float>(width_) * static_cast<float>(height_);
    for (int f = 0; f < 6; ++f) {
        const int axis = kBoxFaceNormals[f][0] != 0 ? 0 : kBoxFaceNormals[f][1] != 0 ? 1 : 2;
        const int a = 1 << axis, b = 1 << ((axis + 1) % 3), c = 1 << ((axis + 2) % 3);
        const int side = kBoxFaceNormals[f][axis] > 0 ? a : 0;
        // The face's corners in order round it: the other two axes as (-,-), (+,-), (+,+), (-,+).
        const int order[4] = {0, b, b | c, c};
        std::array<Vec2, 4> quad{};
        float farthest = 0;
        for (size_t k = 0; k < 4; ++k) {
            const Seen& s = corners[static_cast<size_t>(order[k] | side)];
            quad[k] = s.at;
            farthest = std::max(farthest, s.w);
        }
        const std::optional<ScreenBox> inner = InsideQuad(quad);
        if (!inner) continue;
        const ScreenBox on = Intersect(*inner, whole);
        if (!on.Empty() && on.Area() >= kLeastCover * screen) covers_.push_back({on, farthest});
    }
    return held;
}

}  // namespace eng::gl
