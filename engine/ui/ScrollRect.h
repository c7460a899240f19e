#pragma once
// A scroll view: the rectangle it sits on is the viewport, `content` a child rectangle hanging
// from the viewport's top that moves up and down inside it (or, `horizontal`, one hanging from its
// left that moves sideways; a row narrower than the view stands in its middle). The host clips everything
// under the viewport to it. Dragged with the pointer, turned with the mouse wheel; let go while
// moving, it glides on and slows down as lists on a phone do. It never leaves its ends: the top of
// the content stays at or above the viewport's top, and its bottom at or below the viewport's
// bottom (content shorter than the viewport does not move at all).
//
// Content whose height is only nominal (a text column of a fixed height) can name its label as
// `text`: the view then ends where the wrapped text does, a margin below it, before or after the
// nominal end.
//
// A thin indicator (an image child of the viewport, if set) shows where the view is within the
// content while it moves, and fades out shortly after.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace eng {

class RectTransform;
class Image;
class Label;

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    Handle<Image> indicator;
    Handle<Label> text;
    float textMargin = 60;  // canvas units below the last line of `text`
    // Velocity kept after one second of gliding (the rest is lost smoothly over the second).
    float decelerationRate = 0.135f;
    float wheelStep = 160;  // canvas units per notch of the wheel
    float indicatorWidth = 8;
    bool horizontal = false;
    // A press that moved the view further than this (canvas units) was a drag: its release
    // presses nothing.
    static constexpr float kTapSlop = 24;

    // Canvas units the content is moved up: 0 shows its top, maxOffset() its bottom.
    float offset() const { return offset_; }
    float maxOffset() const;
    float velocity() const { return velocity_; }  // canvas units per second, up is positive
    bool dragging() const { return dragging_; }
    bool draggedFar() const { return travelled_ > kTapSlop; }
    float indicatorAlpha() const;

    // Pointer positions in canvas units (y up); the event system calls these.
    void BeginDrag(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void EndDrag();
    // Wheel notches: positive turns away from the player, which shows what lies above.
    void Scroll(float notches);
    void ScrollTo(float offset);
    // Scrolls, at once, just far enough that this rectangle inside the content is in the view.
    void Reveal(const RectTransform& child);

    // Glides, follows the drag's speed, keeps the content and the indicator in place; once a frame.
    void Step(float seconds);
    void LateUpdate() override;
    void OnEnable() override;

private:
    void Apply();
    float ContentHeight() const;
    float ViewLength() const;
    float Along(Vec2 p) const { return horizontal ? -p.x : p.y; }

    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    float lastPointer_ = 0;
    float travelled_ = 0;
    float movedSinceStep_ = 0;
    float sinceMoved_ = 1e9f;  // seconds since the view last moved, for the indicator's fade
    // The last measurement of `text`, kept while nothing it depends on changes.
    mutable std::string measuredText_;
    mutable float measuredFor_[3] = {-1, -1, -1};  // font size, width, canvas scale
    mutable float measured_ = 0;
    mutable bool measuredFinal_ = false;
};

}  // namespace eng
