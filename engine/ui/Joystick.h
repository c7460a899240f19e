#pragma once
// The on-screen joystick: a drag that starts inside its area deflects it, measured from the point
// where the drag began, up to `radius` canvas units. Zero whenever no drag is in progress. The
// desktop's arrow keys and WASD deflect it too.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Joystick : public Component {
public:
    float radius = 150;  // canvas units for a full deflection

    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool dragging() const { return dragging_; }
    Vec2 dragOrigin() const { return origin_; }  // canvas units, for drawing the base
    Vec2 dragPoint() const { return point_; }

    // Fed by the event system, in canvas units.
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();

private:
    bool dragging_ = false;
    Vec2 origin_{}, point_{};
};

}  // namespace eng
