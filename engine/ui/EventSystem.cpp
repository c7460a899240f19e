/*
 * Turns the pointer state held by Input into presses, drags, scrolling, focus and clicks on the
 * widgets of a scene. Process does this in a fixed order: press, drag, wheel, release. HitTest
 * finds the topmost object under a point and hands back the widget that answers for it. What a
 * press took hold of stays in one static State until the release, so all scenes share it and Reset
 * or EndDrags must clear it when a gesture is broken off.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {

// Handles rather than pointers, as an object may go away between press and release; each use tests
// get() for null first.
struct State {
    Handle<GameObject> pressed;
    Handle<Joystick> dragging;
    Handle<InputField> focused;
    Handle<ScrollRect> scrolling;
};
State& S() {
    static State s;
    return s;
}

// Does not ask whether the widget is enabled: a disabled button still takes the hit and shields
// what lies beneath. Process checks enabled() before it clicks.
bool Interactive(const GameObject& o) {
    return o.GetComponent<Button>() || o.GetComponent<Toggle>() || o.GetComponent<InputField>() ||
           o.GetComponent<Joystick>() || o.GetComponent<ScrollRect>();
}

// The scroll view a press or the wheel at this object moves: its own, or the nearest above it.
ScrollRect* ScrollerOf(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

Canvas* CanvasOf(const Component& c) {
    auto* r = c.gameObject().GetComponent<RectTransform>();
    return r ? r->canvas() : nullptr;
}

// A plain picture or label counts as well while it is an enabled raycast target, so it keeps a
// press from the widgets it covers.
bool Blocks(const GameObject& o) {
    if (Interactive(o)) return true;
    for (auto* g : o.GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled()) return true;
    return false;
}

// One enabled group that does not block raycasts, at any level above, lets the pointer through the
// whole subtree.
bool GroupAllows(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

// Depth-first in drawing order; the last hit is the topmost.
void Walk(GameObject& o, const Canvas& canvas, Vec2 canvasPoint, GameObject*& hit) {
    // Leaves out the whole subtree, not just this object.
    if (!o.activeSelf() || o.destroyed()) return;
    auto* r = o.GetComponent<RectTransform>();
    const bool inside = r && EventSystem::PressArea(o).Contains(canvasPoint);
    if (inside && Blocks(o) && GroupAllows(o)) hit = &o;
    // A scroll view shows its children only within itself, and only there can they be pressed.
    if (!inside && o.GetComponent<ScrollRect>()) return;
    // Children are visited even when the point lies outside this object, since they may stick out
    // of it. Coming later, they replace their parent as the hit.
    for (auto& c : o.children()) Walk(*c, canvas, canvasPoint, hit);
}

// Lets a press on a button's label count as a press on the button.
GameObject* HandlerOf(GameObject* o) {
    for (; o; o = o->parent())
        if (Interactive(*o)) return o;
    return nullptr;
}

}  // namespace

GameObject* EventSystem::HitTest(Scene& scene, Vec2 screen) {
    std::vector<Canvas*> canvases;
    for (auto& root : scene.roots())
        if (root->activeSelf() && !root->destroyed())
            if (auto* c = root->GetComponent<Canvas>()) canvases.push_back(c);
    // Higher sorting orders draw later, on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    GameObject* top = nullptr;
    // Going from bottom to top, a later canvas replaces the hit only if it has one itself;
    // canvases of equal order keep the order of the scene's roots.
    for (Canvas* c : canvases) {
        GameObject* hit = nullptr;
        Walk(c->gameObject(), *c, c->ScreenToCanvas(screen), hit);
        if (hit) top = hit;
    }
    // With no widget above it, the blocking object itself is returned. The caller then sees that
    // something is in the way, though nothing there reacts.
    return HandlerOf(top) ? HandlerOf(top) : top;
}

Rect EventSystem::PressArea(const GameObject& object) {
    auto* r = object.GetComponent<RectTransform>();
    if (!r) return {};
    Rect area = r->CanvasRect();
    if (!object.GetComponent<Button>() && !object.GetComponent<Toggle>()) return area;
    const Vec2 c = area.center();
    // Small buttons and toggles grow to kMinPress about their centre, larger ones keep their size.
    // Only the area for presses changes, not what CanvasRect gives.
    area.width = std::max(area.width, kMinPress);
    area.height = std::max(area.height, kMinPress);
    return {c.x - area.width / 2, c.y - area.height / 2, area.width, area.height};
}

bool EventSystem::PressableAt(Scene& scene, Vec2 screen) {
    const GameObject* hit = HitTest(scene, screen);
    return hit && (hit->GetComponent<Button>() || hit->GetComponent<Toggle>());
}

InputField* EventSystem::focusedField() { return S().focused.get(); }

std::optional<Vec2> EventSystem::ScreenCenter(const GameObject& object) {
    auto* r = object.GetComponent<RectTransform>();
    if (!r) return std::nullopt;
    auto* canvas = r->canvas();
    if (!canvas) return std::nullopt;
    return canvas->CanvasToScreen(r->CanvasRect().center());
}

// Press and release are handled in the same pass, so a tap that begins and ends within one call
// still clicks.
void EventSystem::Process(Scene& scene) {
    auto& s = S();
    const Vec2 pos = Input::mousePosition();
    if (Input::pointerPressed()) {
        GameObject* hit = HitTest(scene, pos);
        s.pressed = hit ? hit->handle() : Handle<GameObject>();
        auto* field = hit ? hit->GetComponent<InputField>() : nullptr;
        // A press anywhere else, even on nothing, takes the focus away; a press on the focused
        // field does not unfocus it first.
        if (s.focused.get() && s.focused.get() != field) s.focused->SetFocused(false);
        s.focused = {};
        if (field) {
            field->SetFocused(true);
            s.focused = field->handle<InputField>();
        }
        // The scroll view is taken hold of even when a button inside it was pressed. Both stay
        // candidates until the release tells a scroll from a click.
        if (ScrollRect* scroller = ScrollerOf(hit); scroller && CanvasOf(*scroller)) {
            scroller->BeginDrag(CanvasOf(*scroller)->ScreenToCanvas(pos));
            s.scrolling = scroller->handle<ScrollRect>();
        }
        if (auto* stick = hit ? hit->GetComponent<Joystick>() : nullptr) {
            auto* r = hit->GetComponent<RectTransform>();
            auto* canvas = r ? r->canvas() : nullptr;
            if (canvas) {
                stick->BeginDrag(canvas->ScreenToCanvas(pos));
                s.dragging = stick->handle<Joystick>();
            }
        }
    }
    if (auto* stick = s.dragging.get()) {
        auto* r = stick->gameObject().GetComponent<RectTransform>();
        auto* canvas = r ? r->canvas() : nullptr;
        if (canvas && Input::pointerHeld()) stick->Drag(canvas->ScreenToCanvas(pos));
    }
    if (auto* scroller = s.scrolling.get(); scroller && scroller->isActiveAndEnabled())
        if (Canvas* canvas = CanvasOf(*scroller); canvas && Input::pointerHeld())
            scroller->Drag(canvas->ScreenToCanvas(pos));
    // The wheel goes to the scroll view under the pointer now, whatever a press may be holding.
    if (const float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (ScrollRect* scroller = ScrollerOf(HitTest(scene, pos))) scroller->Scroll(wheel);
    if (Input::pointerReleased()) {
        bool dragged = false;
        if (auto* scroller = s.scrolling.get()) {
            // Read before EndDrag, while the drag is still under way; a far drag cancels the click
            // below.
            dragged = scroller->draggedFar();
            scroller->EndDrag();
        }
        s.scrolling = {};
        if (auto* stick = s.dragging.get()) stick->EndDrag();
        s.dragging = {};
        GameObject* pressed = s.pressed.get();
        // Cleared before any click runs, so a handler that comes back into this class finds no
        // press or drag left over.
        s.pressed = {};
        // A click needs the release on the object that was pressed, so sliding off before letting
        // go cancels it.
        if (pressed && !dragged && HitTest(scene, pos) == pressed && pressed->activeInHierarchy()) {
            bool allowed = true;
            // A group that is not interactable, at any level, stops the click but not the hit: the
            // widget still covers what is behind it.
            for (const GameObject* p = pressed; p; p = p->parent())
                if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) allowed = false;
            if (allowed) {
                if (auto* b = pressed->GetComponent<Button>(); b && b->enabled()) b->Click();
                if (auto* t = pressed->GetComponent<Toggle>(); t && t->enabled()) t->SetIsOn(!t->isOn());
            }
        }
    }
}

// Only forgets the handles: no widget is told that its drag or focus ended.
void EventSystem::Reset() { S() = State{}; }

// Unlike Reset, tells the stick and the scroll view that their drag is over, and leaves the
// pressed object and the focused field as they are.
void EventSystem::EndDrags() {
    auto& s = S();
    if (auto* stick = s.dragging.get()) stick->EndDrag();
    if (auto* scroller = s.scrolling.get()) scroller->EndDrag();
    s.dragging = {};
    s.scrolling = {};
}

}  // namespace eng
