#include "engine/gl/HostOverlay.h"

#include <algorithm>

namespace eng::gl {

OverlayLayout LayoutOverlay(int screenWidth, int screenHeight, bool twoButtons) {
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float bannerHeight = std::max(40.0f, h * 0.08f);
    const float bw = w * 0.42f, bh = std::max(40.0f, h * 0.07f);
    OverlayLayout l{{0, h - bannerHeight, w, bannerHeight}, {(w - bw) / 2, h * 0.68f, bw, bh}, {}};
    if (twoButtons) {
        // Side by side, the first on the left, a gap between them.
        const float gap = w * 0.06f;
        l.button = {w / 2 - gap / 2 - bw, h * 0.68f, bw, bh};
        l.secondButton = {w / 2 + gap / 2, h * 0.68f, bw, bh};
    }
    return l;
}

bool OverlayTakesPress(const HostOverlay& overlay, Vec2 p, int screenWidth, int screenHeight) {
    const OverlayLayout l = LayoutOverlay(screenWidth, screenHeight, !overlay.secondButtonText.empty());
    if (overlay.modal) {
        if (l.button.Contains(p) && overlay.onButton) overlay.onButton();
        else if (!overlay.secondButtonText.empty() && l.secondButton.Contains(p) && overlay.onSecondButton)
            overlay.onSecondButton();
        return true;
    }
    return overlay.banner && l.banner.Contains(p);
}

}  // namespace eng::gl
