#pragma once
// The few calls every part of the scene lays its user interface out with.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace scene::kit {

inline constexpr eng::Vec2 kCenter{0.5f, 0.5f};

// The one palette of every panel.
inline constexpr eng::Color kWhite{1, 1, 1, 1};
inline constexpr eng::Color kGold{1.0f, 0.86f, 0.25f, 1};
inline constexpr eng::Color kOrange{1.0f, 0.62f, 0.12f, 1};
inline constexpr eng::Color kGreen{0.30f, 0.82f, 0.32f, 1};
inline constexpr eng::Color kBlue{0.25f, 0.55f, 1.0f, 1};
inline constexpr eng::Color kRed{0.95f, 0.33f, 0.30f, 1};
inline constexpr eng::Color kGrey{0.55f, 0.6f, 0.7f, 1};
inline constexpr eng::Color kPaleBlue{0.8f, 0.85f, 1, 1};  // captions under a title
inline constexpr eng::Color kPriceText{0.80f, 0.42f, 0.05f, 1};
// The dim over the whole screen behind a dialog, the dialog's own plate, the boards and cells
// that sit on the menu, and the see-through bars along its edges.
inline constexpr eng::Color kBackdrop{0.02f, 0.03f, 0.08f, 0.78f};
inline constexpr eng::Color kDialog{0.12f, 0.16f, 0.34f, 0.97f};
inline constexpr eng::Color kBoard{0.08f, 0.10f, 0.22f, 0.82f};
inline constexpr eng::Color kBar{0, 0, 0, 0.35f};

// The least a player reads or presses on a 360 dp wide phone, where a canvas unit is a third of a
// dp: text 12 dp tall (press areas are kept by the event system).
inline constexpr int kMinFontSize = 36;

// A child with a rectangle of a fixed size at an anchor point.
eng::GameObject& Rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 pos, eng::Vec2 size,
                      eng::Vec2 pivot = kCenter);
// A child stretched over its whole parent.
eng::GameObject& Full(eng::GameObject& parent, const std::string& name);
// An image; `blocks` decides whether it stops presses to what lies beneath.
eng::Image& Picture(eng::GameObject& o, const std::string& sprite, eng::Color color, bool blocks = true);
eng::Label& Text(eng::GameObject& o, const std::string& text, int size, eng::Color color = kWhite, bool bold = true);
// Four bars `width` thick along the sides of `parent` (Top, Bottom, Left, Right), taking no presses;
// `inside` keeps them within its rectangle, else they straddle its border.
void Edges(eng::GameObject& parent, float width, eng::Color color, bool inside);
// A bright button with a centred caption.
eng::Button& TextButton(eng::GameObject& parent, const std::string& name, const std::string& caption, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size, eng::Color color, int fontSize = 48);
// A full-screen shade over what lies beneath, with a dialog of `size` in the middle and its title.
eng::GameObject& ModalDialog(eng::GameObject& canvas, const std::string& name, const std::string& title,
                             eng::Vec2 size);

}  // namespace scene::kit
