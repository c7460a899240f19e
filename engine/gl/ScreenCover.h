#pragma once
// What stands behind a wall is not drawn where the wall covers it on screen. A software
// rasteriser shades a hidden pixel at nearly the cost of a shown one, and a level's walls stand
// one behind the other; so each thing drawn is held, by the scissor, to the part of its screen
// box that no nearer opaque face fills. Plain geometry: no GL here.
#include <array>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/gl/AxisBox.h"

namespace eng::gl {

// Screen pixels, x right and y up from the bottom left (as the scissor takes them).
using ScreenBox = AxisBox;

// A box of the screen that an opaque face fills at every pixel, no farther than `farthest`
// (distance along the view).
struct Cover {
    ScreenBox box;
    float farthest = 0;
};

// An axis-square box inside the convex quadrilateral q (corners in order around it), shrunk to
// the whole pixels whose centres lie in it and a pixel more on each side; none when the quad is
// too thin or turned too far for one.
std::optional<ScreenBox> InsideQuad(const std::array<Vec2, 4>& q);

// What of `box` (something no nearer than `nearest`) may show past the covers nearer than it:
// at most `most` boxes (their bounding box where more are left), empty when all of it is hidden.
std::vector<ScreenBox> Uncovered(const ScreenBox& box, float nearest, const std::vector<Cover>& covers, size_t most);

}  // namespace eng::gl
