#pragma once
// User-interface layout: a rectangle placed relative to its parent's rectangle by anchors, a pivot,
// an anchored position and a size delta. Canvas units, y up, origin at the canvas's bottom left.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom left
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    float anchoredZ = 0;  // depth offset, kept but not used for layout
    Vec2 sizeDelta{100, 100};

    // Set all four layout values at once: the common "fixed size at an anchor point" case.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot_ = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        pivot = pivot_;
    }
    // Stretch over the whole parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {};
        sizeDelta = {};
    }

    // The rectangle in canvas units; the canvas's own rectangle for the root.
    Rect CanvasRect() const;
    Vec2 size() const { return {CanvasRect().width, CanvasRect().height}; }
    Canvas* canvas() const;  // nearest canvas above or on this object
};

class RectTransformUtility {
public:
    // Screen pixels (origin top left) to the rectangle's local coordinates (origin at its pivot).
    static Vec2 ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen);
    static Vec2 CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint);
};

}  // namespace eng
