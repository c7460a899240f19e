/*
 * Keeps where a drag began and where it is now, and turns the gap into a vector no longer than 1.
 */
#include "engine/ui/Joystick.h"

#include "engine/Input.h"

namespace eng {

Vec2 Joystick::Direction() const {
    const Vec2 keys = Input::keyStick();
    if (!dragging_) return keys;
    // A radius of 0 or less gives no deflection instead of a division by zero.
    Vec2 d = (point_ - origin_) * (radius > 0 ? 1.0f / radius : 0.0f);
    const float len = d.Length();
    if (len > 1) d = d * (1.0f / len);
    return d;
}

void Joystick::BeginDrag(Vec2 p) {
    dragging_ = true;
    origin_ = point_ = p;
}

void Joystick::Drag(Vec2 p) {
    if (dragging_) point_ = p;
}

void Joystick::EndDrag() {
    dragging_ = false;
    origin_ = point_ = {};
}

}  // namespace eng
