#pragma once
// The root of a user interface. The canvas is laid out at its reference resolution and scaled
// uniformly to fit the screen's safe area (clear of a notch, a camera cut-out, the system bars
// and a home indicator), keeping its aspect; the world and the backdrops draw to the edges, the
// host fills what is left with scenery.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// Screen pixels the system keeps for itself along each edge.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    // Where nothing that is pressed or read may lie. Insets that leave no room are ignored.
    static ScreenInsets safeInsets();
    static void SetSafeInsets(ScreenInsets insets);
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    float scaleFactor() const;  // screen pixels per canvas unit
    Vec2 screenOffset() const;  // pixels from the screen's top left to the canvas's
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
};

}  // namespace eng
