#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
constexpr float kStopSpeed = 5;         // slower than this a glide has ended, canvas units per second
constexpr float kIndicatorHold = 0.6f;  // seconds the indicator stays after the view stops
constexpr float kIndicatorFade = 0.3f;
}  // namespace

float ScrollRect::ContentHeight() const {
    const RectTransform* c = content.get();
    if (!c) return 0;
    const Rect box = c->CanvasRect();
    if (horizontal) return box.width;
    const Label* label = text.get();
    const auto* labelRect = label ? label->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!labelRect) return box.height;
    const Rect textBox = labelRect->CanvasRect();
    const Canvas* canvas = labelRect->canvas();
    const float key[3] = {static_cast<float>(label->fontSize), textBox.width, canvas ? canvas->scaleFactor() : 1};
    if (!measuredFinal_ || label->text != measuredText_ || !std::equal(key, key + 3, measuredFor_)) {
        measuredText_ = label->text;
        std::copy(key, key + 3, measuredFor_);
        const TextLayout::Extent e = TextLayout::Height(*label);
        measured_ = e.height;
        measuredFinal_ = e.final;
    }
    // From the content's top down to the text's last line: a font that wraps into more lines than
    // the nominal height allows still lets the player read to the end.
    return (box.y + box.height) - (textBox.y + textBox.height) + measured_ + textMargin;
}

float ScrollRect::ViewLength() const {
    auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!viewport) return 0;
    const Rect box = viewport->CanvasRect();
    return horizontal ? box.width : box.height;
}

float ScrollRect::maxOffset() const {
    if (!gameObject().GetComponent<RectTransform>() || !content) return 0;
    return std::max(0.0f, ContentHeight() - ViewLength());
}

float ScrollRect::indicatorAlpha() const {
    if (dragging_ || sinceMoved_ <= kIndicatorHold) return 1;
    return std::clamp(1 - (sinceMoved_ - kIndicatorHold) / kIndicatorFade, 0.0f, 1.0f);
}

void ScrollRect::BeginDrag(Vec2 p) {
    dragging_ = true;
    velocity_ = 0;  // a finger put down stops a glide
    lastPointer_ = Along(p);
    travelled_ = 0;
    movedSinceStep_ = 0;
}

void ScrollRect::Drag(Vec2 p) {
    if (!dragging_) return;
    const float d = Along(p) - lastPointer_;
    lastPointer_ = Along(p);
    travelled_ += std::fabs(d);
    const float before = offset_;
    ScrollTo(offset_ + d);
    movedSinceStep_ += offset_ - before;
}

void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::Scroll(float notches) {
    // A wheel moves in steps, without a glide after it.
    velocity_ = 0;
    ScrollTo(offset_ - notches * wheelStep);
}

void ScrollRect::ScrollTo(float offset) {
    const float clamped = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, maxOffset());
    if (clamped != offset_) sinceMoved_ = 0;
    offset_ = clamped;
    Apply();
}

void ScrollRect::Reveal(const RectTransform& child) {
    auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!viewport) return;
    const Rect v = viewport->CanvasRect(), c = child.CanvasRect();
    float by = 0;
    if (horizontal) {
        if (c.x + c.width > v.x + v.width) by = (c.x + c.width) - (v.x + v.width);
        if (c.x - by < v.x) by = c.x - v.x;
    } else {
        if (c.y < v.y) by = v.y - c.y;
        if (c.y + c.height + by > v.y + v.height) by = (v.y + v.height) - (c.y + c.height);
    }
    velocity_ = 0;
    ScrollTo(offset_ + by);
}

void ScrollRect::Step(float seconds) {
    if (!(seconds > 0)) return;
    sinceMoved_ += seconds;
    if (dragging_) {
        // The speed of the last frames, smoothed, is what a release throws.
        velocity_ = 0.5f * velocity_ + 0.5f * (movedSinceStep_ / seconds);
        movedSinceStep_ = 0;
    } else if (velocity_ != 0) {
        const float before = offset_;
        ScrollTo(offset_ + velocity_ * seconds);
        // At an end the glide stops there.
        if (offset_ == before || offset_ == 0 || offset_ == maxOffset()) velocity_ = 0;
        velocity_ *= std::pow(decelerationRate, seconds);
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
    }
    Apply();
}

void ScrollRect::LateUpdate() { Step(Time::deltaTime()); }

void ScrollRect::OnEnable() {
    // A panel opens at the top of its text.
    velocity_ = 0;
    dragging_ = false;
    sinceMoved_ = 1e9f;
    offset_ = 0;
    Apply();
}

void ScrollRect::Apply() {
    // The content may have been resized since: stay within the ends.
    offset_ = std::clamp(offset_, 0.0f, maxOffset());
    if (RectTransform* c = content.get()) {
        if (!horizontal)
            c->anchoredPosition.y = offset_;
        else
            c->anchoredPosition.x = maxOffset() > 0 ? -offset_ : (ViewLength() - ContentHeight()) / 2;
    }
    Image* bar = indicator.get();
    auto* viewport = gameObject().GetComponent<RectTransform>();
    if (!bar || !viewport || horizontal) return;
    auto* barRect = bar->gameObject().GetComponent<RectTransform>();
    if (!barRect) return;
    const float viewHeight = viewport->CanvasRect().height;
    const float total = ContentHeight();
    const bool scrolls = total > viewHeight && viewHeight > 0;
    // The bar is the visible share of the content, placed where the view is.
    const float length = scrolls ? std::max(40.0f, viewHeight * viewHeight / total) : 0;
    const float travel = viewHeight - length;
    const float along = maxOffset() > 0 ? offset_ / maxOffset() : 0;
    barRect->anchorMin = barRect->anchorMax = {1, 1};
    barRect->pivot = {1, 1};
    barRect->sizeDelta = {indicatorWidth, length};
    barRect->anchoredPosition = {-indicatorWidth / 2, -travel * along};
    bar->color.a = scrolls ? 0.6f * indicatorAlpha() : 0;
}

}  // namespace eng
