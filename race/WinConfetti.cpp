/*
 * Drops a fixed set of paper pieces down the panel each time it is enabled. Awake builds them
 * once, hidden, with their start, speed, phase and delay; OnEnable sets the clock to 0; Update
 * works out each place straight from the time passed, so nothing adds up from frame to frame. A
 * negative age_ means no fall is running.
 */
#include "race/WinConfetti.h"

#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace {

constexpr eng::Color kColors[] = {
    {1, 0.35f, 0.35f, 1}, {1, 0.85f, 0.25f, 1}, {0.35f, 0.85f, 0.45f, 1}, {0.35f, 0.65f, 1, 1}, {1, 0.55f, 0.85f, 1}};
constexpr float kFall = 900;  // canvas units per second squared
constexpr eng::Vec2 kSize{36, 22};

// Spread without the game's random numbers: the same celebration every time.
float Spread(int i, float k) { return std::fmod(static_cast<float>(i) * k, 1.0f); }

}  // namespace

void WinConfetti::Awake() {
    // Over everything the panel shows: a layer of its own, its last child.
    eng::GameObject* panel = gameObject().parent() ? gameObject().parent() : &gameObject();
    auto& layer = gameObject().scene().CreateObject("ConfettiLayer", panel);
    auto& full = layer.AddComponent<eng::RectTransform>();
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    full.sizeDelta = {0, 0};
    layer_ = layer.handle();
    for (int i = 0; i < kPieces; ++i) {
        auto& o = gameObject().scene().CreateObject("Confetti", &layer);
        auto& rect = o.AddComponent<eng::RectTransform>();
        // Anchored to the middle of the top edge, so positive y lies above the panel.
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.sizeDelta = kSize;
        auto& image = o.AddComponent<eng::Image>();
        image.color = kColors[static_cast<size_t>(i) % std::size(kColors)];
        image.raycastTarget = false;
        o.SetActive(false);
        Bit b;
        b.object = o.handle();
        // Starts spread over x -480 to 480 and 40 to 200 above the edge. Piece 1 starts near x
        // 113, y 106.
        b.from = {-480 + 960 * Spread(i, 0.618034f), 40 + 160 * Spread(i, 0.414214f)};
        b.velocity = {-120 + 240 * Spread(i, 0.732051f), -100 - 200 * Spread(i, 0.236068f)};
        b.phase = 6.2831853f * Spread(i, 0.302776f);
        b.delay = 0.3f * Spread(i, 0.847f);
        bits_.push_back(b);
    }
}

void WinConfetti::OnEnable() {
    age_ = 0;
    if (auto* layer = layer_.get()) layer->transform().SetAsLastSibling();
}

int WinConfetti::Showing() const {
    int n = 0;
    for (const Bit& b : bits_)
        if (b.object && b.object->activeSelf()) ++n;
    return n;
}

void WinConfetti::Update() {
    if (age_ < 0) return;
    age_ += eng::Time::deltaTime();
    // The last pass still goes through the loop, with over set, so that it hides the pieces before
    // the clock goes idle.
    const bool over = age_ >= kSeconds;
    for (const Bit& b : bits_) {
        auto* o = b.object.get();
        if (!o) continue;
        const float t = age_ - b.delay;
        const bool show = !over && t >= 0;
        // Also hides a delayed piece left showing when the panel was closed and reopened mid-fall.
        if (o->activeSelf() != show) o->SetActive(show);
        if (!show) continue;
        auto* rect = o->GetComponent<eng::RectTransform>();
        if (!rect) continue;
        // Swings between -1 and 1. It sways the piece 30 units to either side, and its absolute
        // value sets the width, from 12.6 up to 36.
        const float flutter = std::sin(6.2831853f * kFlutterPerSecond * t + b.phase);
        rect->anchoredPosition = {b.from.x + b.velocity.x * t + 30 * flutter,
                                  b.from.y + b.velocity.y * t - 0.5f * kFall * t * t};
        // A piece of paper turning over: narrower and wider, never gone.
        rect->sizeDelta = {kSize.x * (0.35f + 0.65f * std::fabs(flutter)), kSize.y};
    }
    if (over) age_ = -1;
}
