#pragma once
// Where an object sits in the coordinates of "Canvas" (origin at the canvas's pivot, its centre).
#include <optional>

#include "engine/GameObject.h"
#include "engine/Math.h"

class CanvasCoordTool {
public:
    // The object's position in the canvas's local coordinates; (0, 0) when it cannot be mapped
    // (a 3D object behind the camera); nullopt, logged, when the scene has no "Canvas".
    static std::optional<eng::Vec2> ChildToCanvasCoord(const eng::GameObject& child);
    // The same, after logging the object's anchored position.
    static std::optional<eng::Vec2> MousePointToCanvasPoint(const eng::GameObject& _child);
};
