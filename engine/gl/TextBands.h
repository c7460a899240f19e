#pragma once
// Tall text split into horizontal bands, each small enough for one texture on any device
// (phones and browsers often refuse textures taller than 4096 or even 2048 pixels).
#include <vector>

namespace eng::gl {

// Rows [top, top + height) of a rasterised text.
struct BandSpan {
    int top = 0, height = 0;
    bool operator==(const BandSpan&) const = default;
};

// Bands of at most `limit` rows covering `height` rows without gaps; none for no rows.
std::vector<BandSpan> SplitBands(int height, int limit);

// A screen rectangle showing the texture from (u0, v0) to (u1, v1).
struct TexturedRect {
    float x, y, w, h;
    float u0, v0, u1, v1;
};

// Cuts the rectangle to the box [x0, x1) x [y0, y1), its texture coordinates following the cut
// edges; false when nothing of it is left.
bool ClipRect(TexturedRect& r, float x0, float y0, float x1, float y1);

}  // namespace eng::gl
