#pragma once
// The root of a user interface. The canvas is laid out at its reference resolution and scaled
// uniformly to fit the screen, keeping its aspect (the host letterboxes what is left).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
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
