#pragma once
// The few calls every part of the scene lays its user interface out with.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace scene::kit {

inline constexpr eng::Vec2 kCenter{0.5f, 0.5f};
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kGold{1.0f, 0.86f, 0.25f, 1};
inline constexpr eng::Color kOrange{1.0f, 0.62f, 0.12f, 1};

// A child with a rectangle of a fixed size at an anchor point.
eng::GameObject& Rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                      eng::Vec2 pivot = kCenter);
// A child stretched over its whole parent.
eng::GameObject& Full(eng::GameObject& parent, const std::string& name);
// An image; `blocks` decides whether it stops presses to what lies beneath.
eng::Image& Picture(eng::GameObject& o, const std::string& sprite, eng::Color color, bool blocks = true);
eng::Label& Text(eng::GameObject& o, const std::string& text, int size, eng::Color color = kWhite, bool bold = true);
// A bright button with a centred caption.
eng::Button& TextButton(eng::GameObject& parent, const std::string& name, const std::string& caption, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color, int fontSize = 48);
// A full-screen shade over what lies beneath, with a dialog of `size` in the middle and its title.
eng::GameObject& ModalDialog(eng::GameObject& canvas, const std::string& name, const std::string& title, eng::Vec2 size);

}  // namespace scene::kit
