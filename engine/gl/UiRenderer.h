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
    UiRenderer(Painter& painter, TextureCache& textures) : painter_(painter), textures_(textures) {}

    void DrawFlash(int screenWidth, int screenHeight);
    void DrawFloatingTexts(Scene& scene);
    void DrawCanvases(Scene& scene);
    void DrawOverlay(const HostOverlay& overlay, int screenWidth, int screenHeight);

private:
    void DrawTree(GameObject& object, const Canvas& canvas, float alpha);
    void DrawNode(GameObject& object, const Canvas& canvas, float alpha);

    Painter& painter_;
    TextureCache& textures_;
};

}  // namespace eng::gl
