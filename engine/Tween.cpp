/*
 * Runs tweens from one shared list, stepped by a time delta. Starting one appends an entry and
 * returns a reference to its settings, so delay, easing and completion can be chained on before
 * the next Advance. Advance waits out the delay, captures the start value, applies eased progress
 * and runs the completion action. Finished, killed and orphaned entries are marked dead, then
 * erased at the end of the pass.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <list>
#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {

struct Running {
    std::weak_ptr<Component> target;
    const void* key;
    std::function<void(float)> apply;  // given the eased progress 0..1
    std::function<void()> capture;     // reads the start value when the tween starts moving
    float duration;
    float elapsed = 0;
    bool started = false;
    bool dead = false;
    Tween tween;
};

// A list, because appending leaves references and iterators valid: callers hold the returned
// Tween&, and a completion action may start tweens during Advance.
std::list<Running>& All() {
    static std::list<Running> all;
    return all;
}

float Eased(Ease e, float t) { return e == Ease::OutQuad ? 1 - (1 - t) * (1 - t) : t; }

}  // namespace

Tween& Tweens::MoveAnchorY(RectTransform& rect, float to, float duration) {
    // Shared by both lambdas: capture overwrites it once the delay is over, so the move starts
    // from the position at that moment.
    auto from = std::make_shared<float>(rect.anchoredPosition.y);
    RectTransform* r = &rect;
    auto& run = All().emplace_back(Running{rect.weak_from_this(),
                                           &rect,
                                           [r, from, to](float t) { r->anchoredPosition.y = *from + (to - *from) * t; },
                                           [r, from] { *from = r->anchoredPosition.y; },
                                           duration,
                                           0,
                                           false,
                                           false,
                                           {}});
    return run.tween;
}

Tween& Tweens::FadeLabel(Label& label, float toAlpha, float duration) {
    auto from = std::make_shared<float>(label.color.a);
    Label* l = &label;
    auto& run = All().emplace_back(Running{label.weak_from_this(),
                                           &label,
                                           [l, from, toAlpha](float t) { l->color.a = *from + (toAlpha - *from) * t; },
                                           [l, from] { *from = l->color.a; },
                                           duration,
                                           0,
                                           false,
                                           false,
                                           {}});
    return run.tween;
}

// Only marks, so a completion action can call it while Advance walks the list.
int Tweens::Kill(const void* target) {
    int n = 0;
    for (auto& r : All())
        if (r.key == target && !r.dead) {
            r.dead = true;
            ++n;
        }
    return n;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& r : All()) n += r.dead ? 0 : 1;
    return n;
}

void Tweens::Advance(float dt) {
    auto& all = All();
    for (auto it = all.begin(); it != all.end(); ++it) {
        auto& r = *it;
        if (r.dead) continue;
        auto target = r.target.lock();
        if (!target || target->destroyed()) {
            r.dead = true;  // the target is gone: nothing to move, nothing to complete
            continue;
        }
        float step = dt;
        if (r.tween.delay > 0) {
            r.tween.delay -= step;
            if (r.tween.delay > 1e-6f) continue;
            // Time beyond the delay goes into the movement: with a delay of 0.02 and steps of
            // 0.0167, the second step passes on about 0.0133.
            step = -r.tween.delay;
            r.tween.delay = 0;
        }
        if (!r.started) {
            r.started = true;
            r.capture();
        }
        r.elapsed += step;
        // A zero duration finishes on the first step, without a division by zero.
        const float t = r.duration <= 0 ? 1 : std::min(1.0f, r.elapsed / r.duration);
        r.apply(Eased(r.tween.ease, t));
        if (t >= 1 - 1e-6f) {
            // Marked before the action runs, so a Kill of the same target inside it does not count
            // this one.
            r.dead = true;
            if (r.tween.onComplete) r.tween.onComplete();
        }
    }
    all.remove_if([](const Running& r) { return r.dead; });
}

void Tweens::Reset() { All().clear(); }

}  // namespace eng
