#pragma once
// What stands behind a wall is not drawn where the wall covers it on screen. A software
// rasteriser shades a hidden pixel at nearly the cost of a shown one, and a level's walls stand
// one behind the other; so each thing drawn is held, by the scissor, to the part of its screen
// box that no nearer opaque face fills. Plain geometry: no GL here.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/gl/AxisBox.h"
#include "engine/gl/Mat4.h"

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

// Where one thing of a frame may be drawn: nowhere, everywhere, or inside `count` boxes.
struct Held {
    bool hidden = false;
    uint8_t count = 0;  // 0: everywhere
    std::array<ScreenBox, 4> boxes{};
};

// The covers of one frame, learnt from the opaque things nearest first, and what each thing is
// held to. A host whose rasteriser pays for hidden pixels (a software one) hands one to the
// renderer; a GPU that rejects them by depth before shading needs none, and a build whose host
// hands none links none of this (the renderer only calls it through the pointer).
class ScreenCovering {
public:
    virtual ~ScreenCovering() = default;
    // A frame of this many pixels, seen through a camera that draws from `nearClip` on.
    virtual void Begin(int width, int height, float nearClip);
    // The unit mesh drawn through mvp (a plane as a part of its floor is its own mesh); a drawn
    // opaque box's faces then cover what lies behind them.
    virtual Held Hold(const Mat4& mvp, MeshKind mesh, bool opaqueBox);

private:
    int width_ = 0, height_ = 0;
    float near_ = 0;
    std::vector<Cover> covers_;
};

}  // namespace eng::gl
