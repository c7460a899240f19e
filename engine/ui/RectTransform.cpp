/*
 * Works out where user-interface rectangles lie and converts points between screen pixels and
 * canvas units. The screen size and insets are shared by all canvases; scale and offset are
 * derived from them on every call, so a change applies at once with nothing to refresh. CanvasRect
 * climbs the parents for a rectangle in canvas units, and the conversions flip y, which grows
 * downwards on the screen and upwards on a canvas.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {
int gScreenW = 1080, gScreenH = 1920;
ScreenInsets gInsets;

float Clean(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// The safe area in screen pixels: left, top, width, height.
Rect SafeArea() {
    const auto w = static_cast<float>(gScreenW), h = static_cast<float>(gScreenH);
    const ScreenInsets& i = gInsets;
    // One bad axis discards the insets of both: on a 1080 wide screen, 300 left and 300 right
    // leave 480, under 540, so the top and bottom insets are ignored as well.
    const float sw = w - i.left - i.right, sh = h - i.top - i.bottom;
    // A system that leaves less than half the screen has told us something odd: use it all.
    if (sw < w / 2 || sh < h / 2) return {0, 0, w, h};
    return {i.left, i.top, sw, sh};
}
}  // namespace

int Screen::width() { return gScreenW; }
int Screen::height() { return gScreenH; }
void Screen::SetSize(int width, int height) {
    // A size of at least 1 keeps the scale, which ScreenToCanvas divides by, from becoming zero
    // through the screen size.
    const int w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    // A finger held across a resize would land somewhere else on the new layout: the stick lets
    // go, and the finger comes down again.
    if (w != gScreenW || h != gScreenH) EventSystem::EndDrags();
    gScreenW = w;
    gScreenH = h;
}

ScreenInsets Screen::safeInsets() { return gInsets; }
void Screen::SetSafeInsets(ScreenInsets insets) {
    gInsets = {Clean(insets.left), Clean(insets.top), Clean(insets.right), Clean(insets.bottom)};
}

float Canvas::scaleFactor() const {
    const Rect safe = SafeArea();
    const float sx = safe.width / referenceResolution.x;
    const float sy = safe.height / referenceResolution.y;
    // The smaller ratio lets the whole reference area fit. For a 1080 x 1920 reference on a 1080 x
    // 2400 screen without insets, the ratios are 1 and 1.25; scale 1 leaves 480 pixels, and
    // screenOffset puts 240 above and below.
    return sx < sy ? sx : sy;
}

Vec2 Canvas::screenOffset() const {
    const float s = scaleFactor();
    const Rect safe = SafeArea();
    return {safe.x + (safe.width - referenceResolution.x * s) / 2,
            safe.y + (safe.height - referenceResolution.y * s) / 2};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    const float s = scaleFactor();
    const Vec2 o = screenOffset();
    return {(screen.x - o.x) / s, referenceResolution.y - (screen.y - o.y) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    const float s = scaleFactor();
    const Vec2 o = screenOffset();
    return {o.x + p.x * s, o.y + (referenceResolution.y - p.y) * s};
}

Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::CanvasRect() const {
    // A canvas ends the climb, and its own anchors and size delta play no part.
    if (auto* c = gameObject().GetComponent<Canvas>())
        return {0, 0, c->referenceResolution.x, c->referenceResolution.y};
    Rect parent{0, 0, 1080, 1920};
    if (GameObject* p = gameObject().parent())
        if (auto* pr = p->GetComponent<RectTransform>()) parent = pr->CanvasRect();
    const float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
    // The size delta adds to the span between the anchors. Anchors 0 and 1 in a 1080 wide parent
    // with a delta of -40 give 1040, and a centred pivot then puts the left edge at 540 - 520 =
    // 20.
    const float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

Vec2 RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen) {
    const Canvas* canvas = rect.canvas();
    const Vec2 p = canvas ? canvas->ScreenToCanvas(screen) : screen;
    const Rect r = rect.CanvasRect();
    return {p.x - (r.x + rect.pivot.x * r.width), p.y - (r.y + rect.pivot.y * r.height)};
}

Vec2 RectTransformUtility::CanvasToScreen(const Canvas& canvas, Vec2 canvasPoint) {
    return canvas.CanvasToScreen(canvasPoint);
}

}  // namespace eng
