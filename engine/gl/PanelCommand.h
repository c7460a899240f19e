#pragma once
// One rectangle of the flat passes as the painter records it: what a frame's panels show is the
// list of these, so two equal lists draw the same picture.
#include <cstdint>

#include "engine/Math.h"

namespace eng::gl {

struct PanelCommand {
    float x, y, w, h;
    Color color;
    uint32_t texture;  // the GL texture's name; 0 for a plain colour
    bool opaque;       // fully covers its rectangle
    float u0, v0, u1, v1;
    bool operator==(const PanelCommand&) const = default;
};

}  // namespace eng::gl
