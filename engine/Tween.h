#pragma once
// Tweens of a rectangle's anchored Y and of a label's opacity over game time, with a completion
// action. Killing the tweens of a target stops them where they are, without completing them.
#include <functional>

#include "engine/Handle.h"

namespace eng {

class RectTransform;
class Label;

enum class Ease { Linear, OutQuad };

class Tween {
public:
    Tween& OnComplete(std::function<void()> action) {
        onComplete = std::move(action);
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }

    std::function<void()> onComplete;
    float delay = 0;
    Ease ease = Ease::Linear;
};

class Tweens {
public:
    static Tween& MoveAnchorY(RectTransform& rect, float to, float duration);
    static Tween& FadeLabel(Label& label, float toAlpha, float duration);
    // Stops every tween of the target's component; returns how many were stopped.
    static int Kill(const void* target);
    static int ActiveCount();

    static void Advance(float dt);
    static void Reset();
};

}  // namespace eng
