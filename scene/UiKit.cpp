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

}  // namespace scene::kit
