/*
 * Keeps short-lived texts that follow an anchor object: Show adds one, LateUpdate ages and moves
 * it, and its position and opacity are computed when asked for.
 */
#include "engine/FloatingText.h"

#include <algorithm>

#include "engine/Time.h"

namespace eng {

Vec3 FloatingTextHost::Item::WorldPosition() const {
    Vec3 base = anchorPosition;
    // Once the anchor is gone, the position last stored by LateUpdate keeps the text in place.
    if (auto* a = anchor.get()) base = a->transform().position();
    return base + Vec3{spec.xOffset, spec.yOffset + (spec.up ? rise : -rise) * spec.yScale, 0};
}

float FloatingTextHost::Item::alpha() const {
    const float live = age - spec.delay;
    if (live <= 0) return 0;
    const float left = spec.lifetime - live;
    // With a lifetime of 1.2 the text is opaque until 0.8 seconds after the delay, and half faded
    // at 1.0.
    return std::clamp(left / 0.4f, 0.0f, 1.0f);
}

void FloatingTextHost::Show(const FloatingTextSpec& spec, GameObject& anchor) {
    Item item;
    item.spec = spec;
    item.anchor = anchor.handle();
    item.anchorPosition = anchor.transform().position();
    item.speed = spec.riseSpeed;
    items_.push_back(std::move(item));
    ++shown_;
}

void FloatingTextHost::LateUpdate() {
    const float dt = Time::deltaTime();
    for (auto& item : items_) {
        item.age += dt;
        if (item.age < item.spec.delay) continue;
        item.speed += item.spec.yAcceleration;
        item.rise += item.speed * dt;
        if (auto* a = item.anchor.get()) item.anchorPosition = a->transform().position();
    }
    std::erase_if(items_, [](const Item& i) { return i.age >= i.spec.delay + i.spec.lifetime; });
}

}  // namespace eng
