/*
 * Does the arithmetic for text cut into stacked textures: SplitBands divides the rows, and
 * ClipRect trims a rectangle together with its texture coordinates.
 */
#include "engine/gl/TextBands.h"

#include <algorithm>

namespace eng::gl {

std::vector<BandSpan> SplitBands(int height, int limit) {
    std::vector<BandSpan> bands;
    if (height <= 0) return bands;
    // A limit of 0 would never advance the loop. Height 5000 with limit 2048 gives bands of 2048,
    // 2048 and 904 rows.
    limit = std::max(limit, 1);
    for (int top = 0; top < height; top += limit) bands.push_back({top, std::min(limit, height - top)});
    return bands;
}

bool ClipRect(TexturedRect& r, float x0, float y0, float x1, float y1) {
    x0 = std::max(r.x, x0);
    y0 = std::max(r.y, y0);
    x1 = std::min(r.x + r.w, x1);
    y1 = std::min(r.y + r.h, y1);
    if (x1 <= x0 || y1 <= y0) return false;
    const float du = (r.u1 - r.u0) / r.w, dv = (r.v1 - r.v0) / r.h;
    // u1 goes first because it needs the uncut u0.
    r.u1 = r.u0 + (x1 - r.x) * du;
    r.u0 += (x0 - r.x) * du;
    r.v1 = r.v0 + (y1 - r.y) * dv;
    r.v0 += (y0 - r.y) * dv;
    r = {x0, y0, x1 - x0, y1 - y0, r.u0, r.v0, r.u1, r.v1};
    return true;
}

}  // namespace eng::gl
