#pragma once
// Menus from the keyboard. Tab (Shift+Tab backwards) and the arrow keys move a focus among the
// buttons and toggles a press could reach now, which are those of whatever is on top; Enter or
// Space presses the focused one. While the joystick is on top the arrow keys steer instead, and
// while a text field has the keys Enter presses the field's `submit` button. The object this sits
// on is the ring drawn around the focused button: it shows from the first such key until a
// pointer press or until its button can no longer be reached.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace eng {

class Scene;

class KeyboardFocus : public Component {
public:
    float padding = 14;  // canvas units between the button's edge and the ring

    void Update() override;
    GameObject* focused() const { return focused_.get(); }

    // What a key could focus now, in reading order (top row first, left to right).
    static std::vector<GameObject*> Reachable(Scene& scene);
    // The best next one from `from` in a direction on screen (x right, y down), or null.
    static GameObject* Toward(const std::vector<GameObject*>& among, const GameObject& from, Vec2 direction);

private:
    void Move(int step);
    void Press();
    void Place();

    Handle<GameObject> focused_;
};

}  // namespace eng
