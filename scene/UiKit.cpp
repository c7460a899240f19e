/*
 * Builds user interface objects in code: each helper adds children or components and hands back a
 * reference, so calls nest. Rect and Full make a positioned child, Picture and Text put an image
 * or label on it, and TextButton and ModalDialog are assembled from these. Nothing here keeps
 * state.
 */
#include "scene/UiKit.h"

namespace scene::kit {

eng::GameObject& Rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                      eng::Vec2 pivot) {
    eng::GameObject& o = parent.AddChild(name);
    o.AddComponent<eng::RectTransform>().Place(anchor, pos, size, pivot);
    return o;
}

eng::GameObject& Full(eng::GameObject& parent, const std::string& name) {
    eng::GameObject& o = parent.AddChild(name);
    o.AddComponent<eng::RectTransform>().Stretch();
    return o;
}

// Each bar is anchored to two corners of the parent, so it follows that side when the parent is
// resized; a zero in sizeDelta adds nothing to the stretched length.
void Edges(eng::GameObject& parent, float width, eng::Color color, bool inside) {
    const struct {
        const char* name;
        eng::Vec2 min, max, size;
    } edges[] = {{"Top", {0, 1}, {1, 1}, {0, width}},
                 {"Bottom", {0, 0}, {1, 0}, {0, width}},
                 {"Left", {0, 0}, {0, 1}, {width, 0}},
                 {"Right", {1, 0}, {1, 1}, {width, 0}}};
    for (const auto& e : edges) {
        auto& r = parent.AddChild(e.name).AddComponent<eng::RectTransform>();
        r.anchorMin = e.min;
        r.anchorMax = e.max;
        // The pivot moves to the midpoint of the bar's own side: Top gets (0.5, 1), so its
        // thickness grows downwards into the parent.
        if (inside) r.pivot = {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2};
        r.sizeDelta = e.size;
        Picture(r.gameObject(), "", color, false);
    }
}

eng::Image& Picture(eng::GameObject& o, const std::string& sprite, eng::Color color, bool blocks) {
    auto& image = o.AddComponent<eng::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = blocks;
    return image;
}

eng::Label& Text(eng::GameObject& o, const std::string& text, int size, eng::Color color, bool bold) {
    auto& label = o.AddComponent<eng::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    return label;
}

eng::Button& TextButton(eng::GameObject& parent, const std::string& name, const std::string& caption, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color, int fontSize) {
    auto& o = Rect(parent, name, anchor, pos, size);
    Picture(o, "ui_button", color);
    // The caption box leaves 10 units free on each side: a 300 by 100 button gets a 280 by 80
    // label.
    Text(Rect(o, "Label", kCenter, {0, 0}, {size.x - 20, size.y - 20}), caption, fontSize);
    return o.AddComponent<eng::Button>();
}

eng::GameObject& ModalDialog(eng::GameObject& canvas, const std::string& name, const std::string& title,
                             eng::Vec2 size) {
    auto& panel = Full(canvas, name);
    Picture(panel, "", kBackdrop);
    auto& dialog = Rect(panel, "Dialog", kCenter, {0, 0}, size);
    Picture(dialog, "ui_panel", kDialog);
    Text(Rect(dialog, "Title", {0.5f, 1}, {0, -80}, {size.x - 120, 100}), title, 64, kGold);
    // Returns the full-screen shade, not the plate, so hiding or removing the result takes the
    // whole dialog with it.
    return panel;
}

}  // namespace scene::kit
