/*
 * Moves a keyboard focus among the buttons and toggles a press could reach, and presses the
 * focused one. Update first drops a focus that no longer holds, then acts on the keys, and last
 * calls Place, so the ring shows the result in the same frame. Reachable searches the scene anew
 * for each move, since what lies on top may have changed; only the handle in focused_ is kept
 * between frames.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {

// A Button settles the answer alone: a disabled one is not pressable even if the object also has
// an enabled Toggle.
bool Pressable(const GameObject& o) {
    if (const auto* b = o.GetComponent<Button>()) return b->isActiveAndEnabled() && b->interactable;
    if (const auto* t = o.GetComponent<Toggle>()) return t->isActiveAndEnabled();
    return false;
}

// Reached by a press at its centre: nothing stands over it.
bool OnTop(Scene& scene, GameObject& o) {
    // An object without a screen centre counts as unreachable, so code working on Reachable's list
    // can dereference ScreenCenter unchecked.
    const auto at = EventSystem::ScreenCenter(o);
    return at && EventSystem::HitTest(scene, *at) == &o;
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    // Returning here skips the whole subtree, so an active child of a hidden panel is not listed.
    if (!o.activeSelf() || o.destroyed()) return;
    if (Pressable(o)) out.push_back(&o);
    for (auto& c : o.children()) Collect(*c, out);
}

bool JoystickOnTop(Scene& scene) {
    for (auto& root : scene.roots())
        for (auto* stick : root->GetComponentsInChildren<Joystick>(false))
            if (OnTop(scene, stick->gameObject())) return true;
    return false;
}

}  // namespace

std::vector<GameObject*> KeyboardFocus::Reachable(Scene& scene) {
    std::vector<GameObject*> all;
    for (auto& root : scene.roots()) Collect(*root, all);
    std::vector<GameObject*> out;
    for (GameObject* o : all)
        if (OnTop(scene, *o)) out.push_back(o);
    // Screen y grows downwards; a row is what lies within a few pixels of the same height.
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        const Vec2 pa = *EventSystem::ScreenCenter(*a), pb = *EventSystem::ScreenCenter(*b);
        if (std::fabs(pa.y - pb.y) > 8) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return out;
}

GameObject* KeyboardFocus::Toward(const std::vector<GameObject*>& among, const GameObject& from, Vec2 direction) {
    const auto origin = EventSystem::ScreenCenter(from);
    if (!origin) return nullptr;
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (GameObject* o : among) {
        if (o == &from) continue;
        const Vec2 d = *EventSystem::ScreenCenter(*o) - *origin;
        // Dot and cross product split the way into pixels along and beside a unit direction. Going
        // right, an offset of {100, 30} costs 100 + 2 * 30 = 160, so a button straight ahead at
        // 150 wins.
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Within 60 degrees either side of the direction; sideways distance weighs double.
        if (along <= 0 || across > along * 1.8f) continue;
        const float cost = along + 2 * across;
        if (cost < bestCost) bestCost = cost, best = o;
    }
    return best;
}

void KeyboardFocus::Update() {
    Scene& scene = gameObject().scene();
    if (Input::pointerPressed()) focused_ = {};
    // Checked before the keys are read, so Enter cannot press a button that has since been
    // disabled, hidden or covered.
    if (GameObject* f = focused_.get(); f && (!Pressable(*f) || !OnTop(scene, *f))) focused_ = {};

    // A field hidden with its panel keeps its focus, but no longer the keys.
    InputField* typing = EventSystem::focusedField();
    if (typing && !typing->isActiveAndEnabled()) typing = nullptr;
    if (Input::GetKeyDown(KeyCode::Tab)) {
        if (typing) typing->SetFocused(false);
        Move(Input::GetKey(KeyCode::Shift) ? -1 : 1);
    } else if (typing) {
        // While a field has the keys, Space and the arrows end up in this branch too and leave the
        // focus alone.
        if (Input::GetKeyDown(KeyCode::Return))
            if (auto* submit = typing->submit.get()) submit->Click();
    } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        Press();
    } else {
        const struct {
            KeyCode key;
            Vec2 direction;
        } arrows[] = {
            {KeyCode::Left, {-1, 0}}, {KeyCode::Right, {1, 0}}, {KeyCode::Up, {0, -1}}, {KeyCode::Down, {0, 1}}};
        for (const auto& a : arrows) {
            if (!Input::GetKeyDown(a.key) || JoystickOnTop(scene)) continue;
            const auto reachable = Reachable(scene);
            if (GameObject* f = focused_.get()) {
                // With nothing in that direction the focus stays where it is.
                if (GameObject* next = Toward(reachable, *f, a.direction)) focused_ = next->handle();
            } else if (!reachable.empty()) {
                focused_ = reachable.front()->handle();
            }
            break;
        }
    }
    // Runs every frame, key or not, so the ring follows a moving button and goes away once the
    // focus is dropped.
    Place();
}

void KeyboardFocus::Move(int step) {
    const auto reachable = Reachable(gameObject().scene());
    if (reachable.empty()) {
        focused_ = {};
        return;
    }
    const auto at = std::find(reachable.begin(), reachable.end(), focused_.get());
    const auto n = static_cast<long>(reachable.size());
    // Without a listed focus, forward starts at the first and backward at the last. Adding n keeps
    // the remainder from going negative: from index 0 of 3, step -1 gives (0 - 1 + 3) % 3 = 2.
    long i = at == reachable.end() ? (step > 0 ? 0 : n - 1) : (at - reachable.begin() + step + n) % n;
    focused_ = reachable[static_cast<size_t>(i)]->handle();
}

void KeyboardFocus::Press() {
    // Relies on Update having dropped an unpressable focus this frame; `interactable` is not
    // looked at again here.
    GameObject* f = focused_.get();
    if (!f) return;
    if (auto* b = f->GetComponent<Button>())
        b->Click();
    else if (auto* t = f->GetComponent<Toggle>())
        t->SetIsOn(!t->isOn());
}

// The ring lies over everything else on its canvas, around the focused button.
void KeyboardFocus::Place() {
    auto* ring = gameObject().GetComponent<RectTransform>();
    GameObject* f = focused_.get();
    auto* target = f ? f->GetComponent<RectTransform>() : nullptr;
    // The ring is placed in its own canvas's units, so a focus on another canvas stays valid but
    // shows no ring.
    const bool show = ring && target && target->canvas() == ring->canvas();
    for (auto& child : gameObject().children())
        if (child->activeSelf() != show) child->SetActive(show);
    if (!show) return;
    if (auto* parent = gameObject().parent(); parent && parent->children().back().get() != &gameObject())
        transform().SetAsLastSibling();
    const auto* holder = gameObject().parent() ? gameObject().parent()->GetComponent<RectTransform>() : nullptr;
    const Rect outer = holder ? holder->CanvasRect() : Rect{};
    const Rect r = target->CanvasRect();
    ring->anchorMin = ring->anchorMax = {0, 0};
    ring->pivot = {0, 0};
    // With anchors and pivot at zero, the position counts from the parent's bottom left corner,
    // hence the subtraction. A button at x 200, 300 wide, in a parent at x 50 with padding 14 gets
    // a ring at 136, 328 wide.
    ring->anchoredPosition = {r.x - padding - outer.x, r.y - padding - outer.y};
    ring->sizeDelta = {r.width + 2 * padding, r.height + 2 * padding};
}

}  // namespace eng
