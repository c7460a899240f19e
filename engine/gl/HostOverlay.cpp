#include "engine/gl/HostOverlay.h"

#include <algorithm>

namespace eng::gl {

OverlayLayout LayoutOverlay(int screenWidth, int screenHeight) {
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float bannerHeight = std::max(40.0f, h * 0.08f);
    const float bw = w * 0.42f, bh = std::max(40.0f, h * 0.07f);
    return {{0, h - bannerHeight, w, bannerHeight}, {(w - bw) / 2, h * 0.68f, bw, bh}};
}

bool OverlayTakesPress(const HostOverlay& overlay, Vec2 p, int screenWidth, int screenHeight) {
    const OverlayLayout l = LayoutOverlay(screenWidth, screenHeight);
    if (overlay.modal) {
        if (l.button.Contains(p) && overlay.onButton) overlay.onButton();
        return true;
    }
    return overlay.banner && l.banner.Contains(p);
}

}  // namespace eng::gl
