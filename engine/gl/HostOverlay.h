#pragma once
// What the host draws over everything else for the platform side: a banner strip at the bottom
// and a full-screen modal panel with one or two buttons (adverts and the consent step, on the
// desktop). The executable fills
// it in each display frame; presses on it never reach the game.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace eng::gl {

struct HostOverlay {
    bool banner = false;
    std::string bannerText;
    bool modal = false;
    std::string title;
    std::string detail;
    std::string buttonText;
    std::function<void()> onButton;
    // A second button beside the first; none while its text is empty.
    std::string secondButtonText;
    std::function<void()> onSecondButton;
    // Text links in a row under the buttons (the consent step's documents), at most two.
    struct Link {
        std::string text;
        std::function<void()> onPress;
    };
    std::vector<Link> links;
};

// The overlay is laid out on the same 1080 x 1920 reference as the game's canvas and scaled the
// same way: the largest size that fits, centred.
inline constexpr Vec2 kOverlayReference{1080, 1920};
struct OverlayScale {
    float scale;      // pixels per reference unit
    float left, top;  // pixels from the screen's top left to the reference area's
};
OverlayScale OverlayScaleFor(int screenWidth, int screenHeight);

// Screen rectangles (x, y from the top left, in pixels) of the overlay's parts.
struct OverlayLayout {
    Rect banner;
    Rect button;
    Rect secondButton;  // empty unless asked for
    std::vector<Rect> links;
};
OverlayLayout LayoutOverlay(int screenWidth, int screenHeight, bool twoButtons = false, size_t links = 0);
inline OverlayLayout LayoutOverlay(const HostOverlay& overlay, int screenWidth, int screenHeight) {
    return LayoutOverlay(screenWidth, screenHeight, !overlay.secondButtonText.empty(), overlay.links.size());
}

// True when a press at this screen point lands on the overlay; the modal button's action runs.
bool OverlayTakesPress(const HostOverlay& overlay, Vec2 screen, int screenWidth, int screenHeight);

// Whether the point is on one of the modal's buttons or links (the host shows a hand there).
bool OverlayPressableAt(const HostOverlay& overlay, Vec2 screen, int screenWidth, int screenHeight);

// The modal from the keyboard: Next / Previous (Tab, the arrows) move a focus over its buttons and
// links, Press (Enter, Space) runs the focused one. The focus belongs to one modal (by its title)
// and starts afresh with the next.
enum class OverlayKey { Next, Previous, Press };
// True when the overlay took the key (it is modal).
bool OverlayTakesKey(const HostOverlay& overlay, OverlayKey key);
// What has the focus: 0 the button, 1 the second button, 2 and on the links; -1 none.
int OverlayFocus(const HostOverlay& overlay);

}  // namespace eng::gl
