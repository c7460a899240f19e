#pragma once
// Level floors laid over each other (ground, lane, zone) hide most of the lower ones, and a
// software rasteriser pays for a hidden pixel nearly what it pays for a shown one. This finds
// the parts of a lower floor that the floors above it leave open, seen from the camera, so only
// those are drawn. Plain geometry: no GL here.
#include <vector>

#include "engine/gl/AxisBox.h"

namespace eng::gl {

// A rectangle on a horizontal floor: world x, and world z as its y.
using FloorRect = AxisBox;

struct Floor {
    FloorRect rect;
    float height = 0;
};

// What the camera sees the floor by.
struct FloorView {
    float x = 0, y = 0, z = 0;
    // The nearest distance the camera draws along any line of sight (its near clip, over the
    // cosine of the view's widest angle).
    float nearest = 0;
};

// The parts of `lower` that may show past the floors `above` (drawn, opaque, each higher than
// `lower`): rectangles that together cover all of it that is not hidden, with a margin under each
// hider's edge so that rounding never opens a crack. `lower` whole when nothing hides enough of it.
std::vector<FloorRect> OpenParts(const Floor& lower, const std::vector<Floor>& above, const FloorView& view);

// Where a floor `hider` hides the floor at `height` below it: the hider seen from the camera,
// cast onto the lower floor (larger, and pushed away from the camera). Empty when the camera is
// not above the hider by more than it draws from.
bool HiddenUnder(const Floor& hider, float height, const FloorView& view, FloorRect& out);

}  // namespace eng::gl
