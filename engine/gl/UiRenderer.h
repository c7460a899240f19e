#pragma once
// The flat passes: floating texts over the world, then every canvas in sorting order with its
// objects in hierarchy order (later siblings on top), then the host's overlay.
#include "engine/Scene.h"
#include "engine/gl/HostOverlay.h"
#include "engine/gl/Painter.h"
#include "engine/gl/TextureCache.h"

namespace eng {
class Canvas;
}

namespace eng::gl {

class UiRenderer {
public:
    UiRenderer(Painter& painter, TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The camera flash, this many seconds after it went on: a light glow from the edges that
    // fades out within half a second (a steady tint with reduced motion) and never hides the
    // middle of the view.
    void DrawFlash(int screenWidth, int screenHeight, float seconds);
    static constexpr float kFlashPeak = 0.4f;
    void DrawFloatingTexts(Scene& scene);
    // Every canvas; includeHidden also draws inactive and faded-out objects (for preparing).
    void DrawCanvases(Scene& scene, bool includeHidden);
    void DrawOverlay(const HostOverlay& overlay, int screenWidth, int screenHeight);

private:
    void DrawTree(GameObject& object, const Canvas& canvas, float alpha, bool includeHidden);
    // Preparing, faded-out things are drawn opaque so that their text and images are made too.
    void DrawNode(GameObject& object, const Canvas& canvas, float alpha, bool preparing);

    static constexpr int kRamp = 64;
    Painter& painter_;
    TextureCache& textures_;
    Texture rampAcross_, rampDown_;
};

}  // namespace eng::gl
