/*
 * Builds and measures a curve between each two neighbouring points, then answers position lookups
 * on them. Start has to run before either lookup, as it fills the curves and lengths they read.
 * Input out of range clamps to an end of the path.
 */
#include "race/BezierPath.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

void BezierPath::Start() {
    if (points.size() < 2) {
        eng::Log::Error("path " + name() + " needs two points, has " + std::to_string(points.size()));
        return;
    }
    bool flat = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        PathPoint& pt = points[i];
        pt.bezier = Bezier(pt.p1, pt.h1, -points[i + 1].h1, points[i + 1].p1);
        // The lookup walks exactly ten pieces.
        if (pt.internalDistance.size() != 10) pt.internalDistance.resize(10);
        for (int k = 0; k < 10; ++k) {
            const float from = static_cast<float>(k) / 10;
            const float piece = (pt.bezier.GetPointAtTime(from + 0.1f) - pt.bezier.GetPointAtTime(from)).Magnitude();
            pt.internalDistance[static_cast<size_t>(k)] = piece;
            pt.distance += piece;
            // Negated so that a NaN length is reported as well.
            if (!(piece > 0)) flat = true;
        }
    }
    if (flat) eng::Log::Error("path " + name() + " has a piece of zero length; positions there stay at its start");
}

void BezierPath::Shift(eng::Vec3 by) {
    for (PathPoint& pt : points) {
        pt.p1 = pt.p1 + by;
        // The curves keep their own copies of the end points; handles are offsets and need no
        // shift.
        pt.bezier.p1 = pt.bezier.p1 + by;
        pt.bezier.p2 = pt.bezier.p2 + by;
    }
}

eng::Vec3 BezierPath::Fallback() const { return points.empty() ? eng::Vec3{} : points.front().p1; }

eng::Vec3 BezierPath::GetPositionByT(float t) {
    if (points.size() < 2) return Fallback();
    const float last = static_cast<float>(points.size() - 1);
    if (t >= last) return points[points.size() - 2].bezier.GetPointAtTime(1);
    // Also takes NaN, which must not reach the index below. With four points, t = 1.25 reads
    // segment 1 at 0.25.
    if (!(t > 0)) return points[0].bezier.GetPointAtTime(0);
    const float whole = std::floor(t);
    return points[static_cast<size_t>(whole)].bezier.GetPointAtTime(t - whole);
}

eng::Vec3 BezierPath::GetPositionByDistance(float dist) {
    if (points.size() < 2) return Fallback();
    if (!(dist > 0)) return points[0].bezier.GetPointAtTime(0);
    const size_t n = points.size();
    size_t i = 0;
    do {
        if (i >= n - 1) return points[n - 2].bezier.GetPointAtTime(1);
        dist -= points[i].distance;
        ++i;
    } while (dist > 0);

    // dist is now zero or below. With two segments of ten unit pieces, 13.5 leaves -6.5, so r
    // starts at 3.5, the walk stops at k = 3 with r = -0.5, and the curve is read at 0.35.
    PathPoint& seg = points[i - 1];
    float r = dist + seg.distance;
    size_t k = 0;
    r -= seg.internalDistance[0];
    // The bound on k keeps rounding that leaves r above zero from running past the tenth piece.
    while (r > 0 && k < 9) {
        ++k;
        r -= seg.internalDistance[k];
    }
    const float piece = seg.internalDistance[k];
    // A zero-length piece has no inside to interpolate; stay at its start.
    const float covered = piece > 0 ? (r + piece) / piece : 0;
    return seg.bezier.GetPointAtTime(static_cast<float>(k) / 10 + covered / 10);
}
