#pragma once
// The user-interface widgets the game's panels are made of. They hold state only; the desktop
// host draws them and the event system feeds them the pointer.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace eng {

class RectTransform;

// Ordered actions; an action bound to a component is skipped once that component is gone.
template <class... Args>
class Actions {
public:
    void AddListener(std::function<void(Args...)> action) { actions_.push_back({{}, false, std::move(action)}); }
    void AddListener(Component& receiver, std::function<void(Args...)> action) {
        actions_.push_back({receiver.weak_from_this(), true, std::move(action)});
    }
    void RemoveAllListeners() { actions_.clear(); }
    size_t size() const { return actions_.size(); }
    void Invoke(Args... args) {
        auto copy = actions_;  // an action may add or clear actions
        for (auto& a : copy) {
            if (a.bound) {
                auto r = a.receiver.lock();
                if (!r || r->destroyed()) continue;
            }
            a.action(args...);
        }
    }

private:
    struct Entry {
        std::weak_ptr<Component> receiver;
        bool bound;
        std::function<void(Args...)> action;
    };
    std::vector<Entry> actions_;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    std::string sprite;  // texture name under assets/textures, empty draws a plain rectangle
    Type type = Type::Simple;

    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }

private:
    float fill_ = 1;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, MiddleRight, LowerCenter };

class Label : public Graphic {
public:
    Label() { raycastTarget = false; }
    std::string text;  // UTF-8
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

class Button : public Component {
public:
    // Heard on every click of every button, before the button's own actions (the click sound).
    inline static std::function<void()> onAnyClick;

    bool interactable = true;
    Actions<> onClick;
    void Click() {
        if (!interactable) return;
        if (onAnyClick) onAnyClick();
        onClick.Invoke();
    }
};

class Toggle : public Component {
public:
    bool isOn() const { return on_; }
    void SetIsOn(bool on) {
        if (on_ == on) return;
        on_ = on;
        onValueChanged.Invoke(on);
    }
    Actions<bool> onValueChanged;

private:
    bool on_ = false;
};

// A text field. The change notification fires whenever the text changes, also when code sets it,
// and not when it is set to the text it already holds; a listener that sets the text again
// re-enters the notification.
class InputField : public Component {
public:
    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    Actions<const std::string&> onValueChanged;
    Actions<const std::string&> onEndEdit;
    int characterLimit = 0;  // in code points; 0 is none
    std::string placeholder;
    Handle<Button> submit;  // what Enter presses while the field has the keys

    bool focused() const { return focused_; }
    void SetFocused(bool on) { focused_ = on; }
    // Typing: what the host's text input delivers (UTF-8), and backspace.
    void Type(const std::string& utf8);
    void Backspace();
    // Text being composed by an input method, shown but not yet part of the text.
    std::string composition;

private:
    std::string text_;
    bool focused_ = false;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Lays its children out in rows of cells from the top left; the strip of skins is one row.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    float paddingLeft = 0, paddingTop = 0;
    int fixedColumns = 0;  // 0: as many as the width allows (at least one)
    // When set, this rectangle (a dialog around the grid) is as tall as the shown rows plus
    // `fitExtra`, so a hidden cell leaves no gap.
    Handle<RectTransform> fitHeight;
    float fitExtra = 0;
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace eng
