/*
 * Maps an object to a point on "Canvas" in two steps: ScreenPoint finds where the object is on
 * screen, then that point is converted into the canvas rectangle's local coordinates. The screen
 * is the common ground, so user-interface objects and 3D objects share the second step.
 */
#include "ui/CanvasCoordTool.h"

#include <string>

#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// A user-interface object's position on screen is its pivot; anything else is projected.
std::optional<eng::Vec2> ScreenPoint(const eng::GameObject& child) {
    if (const auto* rect = child.GetComponent<eng::RectTransform>()) {
        const eng::Canvas* canvas = rect->canvas();
        if (!canvas) return std::nullopt;
        const eng::Rect r = rect->CanvasRect();
        // The pivot is a fraction of the rectangle: with r.x = 100, r.width = 200 and pivot.x =
        // 0.5, x is 200.
        return canvas->CanvasToScreen({r.x + rect->pivot.x * r.width, r.y + rect->pivot.y * r.height});
    }
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return std::nullopt;
    const auto p = camera->WorldToScreenPoint(child.transform().position());
    if (!p) return std::nullopt;
    return eng::Vec2{p->x, p->y};
}

}  // namespace

std::optional<eng::Vec2> CanvasCoordTool::ChildToCanvasCoord(const eng::GameObject& child) {
    eng::GameObject* canvasObject = eng::Scene::Current().Find("Canvas");
    const auto* canvasRect = canvasObject ? canvasObject->GetComponent<eng::RectTransform>() : nullptr;
    if (!canvasRect || !canvasObject->GetComponent<eng::Canvas>()) {
        eng::Log::Error("no \"Canvas\" to place a toast on");
        return std::nullopt;
    }
    const auto screen = ScreenPoint(child);
    // Unlike a missing canvas, an unmappable object still yields a point, so TextPrompt::ShowText
    // goes on to show its toast instead of returning early.
    if (!screen) return eng::Vec2{0, 0};
    return eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, *screen);
}

// The mouse is not read; the object's own position is what gets mapped.
std::optional<eng::Vec2> CanvasCoordTool::MousePointToCanvasPoint(const eng::GameObject& _child) {
    if (const auto* rect = _child.GetComponent<eng::RectTransform>())
        eng::Log::Debug("anchoredPosition (" + std::to_string(rect->anchoredPosition.x) + ", " +
                        std::to_string(rect->anchoredPosition.y) + ")");
    return ChildToCanvasCoord(_child);
}
