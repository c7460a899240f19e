#pragma once
// Short texts that rise over a scene object and fade, such as the gold a stretch of flight earned.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace eng {

struct FloatingTextSpec {
    std::string text;
    Color color = Color::White();
    float size = 50;
    int fontSize = 70;
    bool up = true;
    float delay = 0;
    float riseSpeed = 6;  // world units per second
    float yAcceleration = 0.1f;
    float yScale = 1;
    float yOffset = 0;
    float xOffset = 0;
    float lifetime = 1.2f;
};

// The facility: one per scene; keeps the live texts for the host to draw.
class FloatingTextHost : public Component {
public:
    struct Item {
        FloatingTextSpec spec;
        Handle<GameObject> anchor;
        Vec3 anchorPosition{};  // where the anchor was when the text appeared
        float age = 0;
        float rise = 0;
        float speed = 0;
        Vec3 WorldPosition() const;
        float alpha() const;
    };

    void Show(const FloatingTextSpec& spec, GameObject& anchor);
    const std::vector<Item>& items() const { return items_; }
    size_t shownCount() const { return shown_; }
    void LateUpdate() override;

private:
    std::vector<Item> items_;
    size_t shown_ = 0;
};

}  // namespace eng
