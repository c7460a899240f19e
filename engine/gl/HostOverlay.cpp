#include "engine/gl/HostOverlay.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"

namespace eng::gl {

OverlayScale OverlayScaleFor(int screenWidth, int screenHeight) {
    // The game's own layout of the screen, so the overlay's buttons stay clear of the system's
    // edges just as the game's do.
    Canvas layout;
    layout.referenceResolution = kOverlayReference;
    const bool sameScreen = screenWidth == Screen::width() && screenHeight == Screen::height();
    if (sameScreen) {
        const Vec2 o = layout.screenOffset();
        return {std::max(layout.scaleFactor(), 1e-3f), o.x, o.y};
    }
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const float s = std::max(std::min(w / kOverlayReference.x, h / kOverlayReference.y), 1e-3f);
    return {s, (w - kOverlayReference.x * s) / 2, (h - kOverlayReference.y * s) / 2};
}

OverlayLayout LayoutOverlay(int screenWidth, int screenHeight, bool twoButtons, size_t links) {
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    const OverlayScale o = OverlayScaleFor(screenWidth, screenHeight);
    // Sizes in reference units, so the banner keeps its proportion to the game's layout in any
    // window; the banner spans the window's width along its bottom edge.
    const float bannerHeight = std::max(40.0f, 153.6f * o.scale);
    // Above a home indicator, when the screen has one.
    const float bottom = screenWidth == Screen::width() && screenHeight == Screen::height()
                             ? std::min(Screen::safeInsets().bottom, h / 4)
                             : 0;
    const float bw = 453.6f * o.scale, bh = std::max(40.0f, 134.4f * o.scale);
    const float top = o.top + 1305.6f * o.scale;
    OverlayLayout l{{0, h - bottom - bannerHeight, w, bannerHeight}, {(w - bw) / 2, top, bw, bh}, {}, {}};
    if (twoButtons) {
        // Side by side, the first on the left, a gap between them.
        const float gap = 64.8f * o.scale;
        l.button = {w / 2 - gap / 2 - bw, top, bw, bh};
        l.secondButton = {w / 2 + gap / 2, top, bw, bh};
    }
    // Links side by side under the buttons, as wide as a button each.
    const size_t n = std::min<size_t>(links, 2);
    // As tall as a fingertip needs on the smallest phone (48 dp where a reference unit is a third of one).
    const float lh = std::max(36.0f, 144.0f * o.scale), gap = 64.8f * o.scale;
    const float row = static_cast<float>(n) * bw + static_cast<float>(n > 0 ? n - 1 : 0) * gap;
    for (size_t i = 0; i < n; ++i)
        l.links.push_back({(w - row) / 2 + static_cast<float>(i) * (bw + gap), top + bh + 70.0f * o.scale, bw, lh});
    return l;
}

bool OverlayTakesPress(const HostOverlay& overlay, Vec2 p, int screenWidth, int screenHeight) {
    const OverlayLayout l = LayoutOverlay(overlay, screenWidth, screenHeight);
    if (overlay.modal) {
        // A modal takes the press wherever it lands. The layout has no more link rectangles than
        // the overlay has links, so i is valid in both.
        for (size_t i = 0; i < l.links.size(); ++i)
            if (l.links[i].Contains(p)) {
                if (overlay.links[i].onPress) overlay.links[i].onPress();
                return true;
            }
        if (l.button.Contains(p) && overlay.onButton)
            overlay.onButton();
        else if (!overlay.secondButtonText.empty() && l.secondButton.Contains(p) && overlay.onSecondButton)
            overlay.onSecondButton();
        return true;
    }
    return overlay.banner && l.banner.Contains(p);
}

bool OverlayPressableAt(const HostOverlay& overlay, Vec2 p, int screenWidth, int screenHeight) {
    if (!overlay.modal) return false;
    const OverlayLayout l = LayoutOverlay(overlay, screenWidth, screenHeight);
    for (const Rect& link : l.links)
        if (link.Contains(p)) return true;
    return (overlay.onButton && l.button.Contains(p)) ||
           (!overlay.secondButtonText.empty() && overlay.onSecondButton && l.secondButton.Contains(p));
}

namespace {

struct Focus {
    std::string title;
    int index = -1;
};
Focus& KeyFocus() {
    static Focus focus;
    return focus;
}

// The order a Tab walks: the answers first, then the links.
std::vector<int> Focusable(const HostOverlay& o) {
    // The numbers name controls, not positions: two links and no usable button give {2, 3}.
    // Buttons without a callback are left out, which is why Press can call them unchecked.
    std::vector<int> out;
    if (o.onButton) out.push_back(0);
    if (!o.secondButtonText.empty() && o.onSecondButton) out.push_back(1);
    for (size_t i = 0; i < std::min<size_t>(o.links.size(), 2); ++i) out.push_back(2 + static_cast<int>(i));
    return out;
}

}  // namespace

int OverlayFocus(const HostOverlay& overlay) {
    const Focus& f = KeyFocus();
    return overlay.modal && f.title == overlay.title ? f.index : -1;
}

bool OverlayTakesKey(const HostOverlay& overlay, OverlayKey key) {
    if (!overlay.modal) return false;
    Focus& f = KeyFocus();
    if (f.title != overlay.title) f = {overlay.title, -1};
    const std::vector<int> order = Focusable(overlay);
    if (order.empty()) return true;
    // A focused control that has since left the order counts as no focus.
    const auto at = std::find(order.begin(), order.end(), f.index);
    const auto n = static_cast<long>(order.size());
    if (key == OverlayKey::Press) {
        if (at == order.end()) return true;
        if (f.index == 0)
            overlay.onButton();
        else if (f.index == 1)
            overlay.onSecondButton();
        else if (auto& link = overlay.links[static_cast<size_t>(f.index - 2)]; link.onPress)
            link.onPress();
        return true;
    }
    const long step = key == OverlayKey::Next ? 1 : -1;
    // Without a focus, Next starts at the first control and Previous at the last. Adding n keeps
    // the remainder from going negative: Previous from position 0 of 3 gives (0 - 1 + 3) % 3 = 2.
    const long i = at == order.end() ? (step > 0 ? 0 : n - 1) : (at - order.begin() + step + n) % n;
    f.index = order[static_cast<size_t>(i)];
    return true;
}

}  // namespace eng::gl
