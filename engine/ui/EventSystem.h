#pragma once
// Routes the primary pointer to the user interface once per frame: a press goes to the topmost
// active widget under it (later siblings and deeper objects are on top). A click is a press and
// a release on the same button; a press on a joystick starts a drag; a press on a text field
// focuses it. Images block presses to what lies beneath them.
#include <optional>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Scene;
class GameObject;
class InputField;

class EventSystem {
public:
    static void Process(Scene& scene);
    static void Reset();
    // Lets go of the stick and of a scroll view held by the finger: what a pause does, so nothing
    // stays drawn as held under it and the finger must come down again afterwards.
    static void EndDrags();

    // The widget object a press at this screen point would reach, or null.
    static GameObject* HitTest(Scene& scene, Vec2 screen);
    static InputField* focusedField();

    // Whether a press at this point would reach a button or a toggle (the host shows a hand there).
    static bool PressableAt(Scene& scene, Vec2 screen);

    // Where a press reaches an object, in canvas units: its rectangle, grown about its centre to
    // at least kMinPress on each side for a button or a toggle, so a small picture still takes a
    // fingertip (48 dp on a 360 dp wide phone, where a canvas unit is a third of a dp).
    static constexpr float kMinPress = 144;
    static Rect PressArea(const GameObject& object);

    // For tests and scripts: the screen point at the centre of an object's rectangle.
    static std::optional<Vec2> ScreenCenter(const GameObject& object);
};

}  // namespace eng
