/*
 * Draws the flat layers through the shared Painter in screen pixels, y downwards. DrawCanvases
 * collects the enabled outermost canvases, sorts them and walks each with DrawTree, which carries
 * alpha down and clips scroll views, while DrawNode draws one object's components where ToScreen
 * puts them. The flash, the floating texts and the host's overlay are separate passes that work
 * out their own places. A GL context must be current at construction and destruction, as the two
 * ramp textures are made and deleted there.
 */
#include "engine/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Accessibility.h"
#include "engine/FloatingText.h"
#include "engine/Rendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace eng::gl {

namespace {

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

struct ScreenBox {
    float x, y, w, h;
};

ScreenBox ToScreen(const Canvas& canvas, const Rect& r) {
    const Vec2 topLeft = canvas.CanvasToScreen({r.x, r.y + r.height});
    const float s = canvas.scaleFactor();
    return {topLeft.x, topLeft.y, r.width * s, r.height * s};
}

TextAlign HAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
            return TextAlign::Left;
        case TextAnchor::MiddleRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}

TextVAlign VAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
            return TextVAlign::Top;
        case TextAnchor::LowerCenter:
            return TextVAlign::Bottom;
        default:
            return TextVAlign::Middle;
    }
}

// True when the box reaches all four edges of the canvas, give or take a pixel. With an offset of
// 20, a reference width of 1000 and a scale of 0.5, it must start at 21 or less and end at 519 or
// more.
bool IsBackdrop(const Canvas& canvas, const ScreenBox& box) {
    const Vec2 o = canvas.screenOffset();
    const float s = canvas.scaleFactor();
    return box.x <= o.x + 1 && box.y <= o.y + 1 && box.x + box.w >= o.x + canvas.referenceResolution.x * s - 1 &&
           box.y + box.h >= o.y + canvas.referenceResolution.y * s - 1;
}

// Only parents count, not the object itself. A canvas below another is reached by the outer one's
// DrawTree, so listing it as well would draw it twice.
bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiRenderer::UiRenderer(Painter& painter, TextureCache& textures) : painter_(painter), textures_(textures) {
    // Edge glow ramps, full at the edge and gone inwards.
    RgbaImage across{kRamp, 1, {}}, down{1, kRamp, {}};
    for (int i = 0; i < kRamp; ++i) {
        // Squaring makes the glow drop quickly near the edge: pixel 0 gets an alpha of 255, pixel
        // 32 gets 62 and the last, 63, gets 0.
        const float f = 1 - static_cast<float>(i) / (kRamp - 1);
        const auto a = static_cast<uint8_t>(std::lround(255 * f * f));
        for (RgbaImage* image : {&across, &down}) image->pixels.insert(image->pixels.end(), {255, 255, 255, a});
    }
    rampAcross_ = UploadTexture(across, false);
    rampDown_ = UploadTexture(down, false);
}

UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &rampAcross_.id);
    glDeleteTextures(1, &rampDown_.id);
}

void UiRenderer::DrawFlash(int screenWidth, int screenHeight, float seconds) {
    const float strength = FlashFilter::Strength(seconds, Accessibility::reducedMotion());
    if (strength <= 0) return;
    const Color c{1, 1, 0.96f, kFlashPeak * strength};
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // A fifth of the shorter side: 180 pixels on a view of 1600 by 900. The right and bottom bands
    // swap their texture coordinates, so that the ramp's full end lies at the screen's edge there
    // too.
    const float band = std::min(w, h) * 0.2f;
    painter_.Quad(0, 0, band, h, c, rampAcross_, 0, 0, 1, 1);
    painter_.Quad(w - band, 0, band, h, c, rampAcross_, 1, 0, 0, 1);
    painter_.Quad(0, 0, w, band, c, rampDown_, 0, 0, 1, 1);
    painter_.Quad(0, h - band, w, band, c, rampDown_, 0, 1, 1, 0);
}

void UiRenderer::DrawFloatingTexts(Scene& scene) {
    Camera* camera = Camera::main();
    if (!camera) return;
    const float scale = Canvas().scaleFactor();
    for (auto& root : scene.roots()) {
        for (auto* host : root->GetComponentsInChildren<FloatingTextHost>(false)) {
            for (const auto& item : host->items()) {
                if (item.age < item.spec.delay) continue;
                const auto p = camera->WorldToScreenPoint(item.WorldPosition());
                if (!p) continue;
                // The box is centred on the point: at a scale of 0.5 and a font size of 40 it is
                // 400 pixels wide and 40 high, starting 200 to the left and 20 above.
                const float px = static_cast<float>(item.spec.fontSize) * scale;
                painter_.Text(item.spec.text, p->x - 400 * scale, p->y - px, 800 * scale, px * 2, px,
                              Faded(item.spec.color, item.alpha()), true, TextAlign::Center, TextVAlign::Middle, false);
            }
        }
    }
}

void UiRenderer::DrawCanvases(Scene& scene, bool includeHidden) {
    std::vector<Canvas*> canvases;
    for (auto& root : scene.roots())
        for (auto* c : root->GetComponentsInChildren<Canvas>(includeHidden))
            if (c->enabled() && !HasCanvasAbove(c->gameObject())) canvases.push_back(c);
    // Stable, so canvases with the same sorting order stay in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) DrawTree(c->gameObject(), *c, 1, includeHidden);
}

// The node is painted before its children, so they cover it. Alpha multiplies on the way down: a
// group at 0.5 inside another at 0.5 draws at 0.25. While preparing, groups are left out and alpha
// stays 1, so no branch is dropped for being faded.
void UiRenderer::DrawTree(GameObject& object, const Canvas& canvas, float alpha, bool includeHidden) {
    if (object.destroyed() || (!object.activeSelf() && !includeHidden)) return;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled() && !includeHidden)
        alpha *= group->alpha;
    if (alpha <= 0.001f) return;
    DrawNode(object, canvas, alpha, includeHidden);
    // A scroll view shows its content only inside itself.
    const auto* scroll = object.GetComponent<ScrollRect>();
    const auto* rect = object.GetComponent<RectTransform>();
    const bool clip = scroll && scroll->enabled() && rect;
    // Pushed after the object's own drawing, so only the children are held to the box. Nothing may
    // return between here and PopClip, or the clip would stay on for what follows.
    if (clip) {
        const ScreenBox box = ToScreen(canvas, rect->CanvasRect());
        painter_.PushClip(box.x, box.y, box.w, box.h);
    }
    for (auto& child : object.children()) DrawTree(*child, canvas, alpha, includeHidden);
    if (clip) painter_.PopClip();
}

void UiRenderer::DrawNode(GameObject& object, const Canvas& canvas, float alpha, bool preparing) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    const auto tint = [&](Color c) { return preparing ? Color{c.r, c.g, c.b, 1} : Faded(c, alpha); };
    const ScreenBox box = ToScreen(canvas, rect->CanvasRect());
    const float s = canvas.scaleFactor();

    if (auto* image = object.GetComponent<Image>(); image && image->enabled()) {
        const float fill = image->type == Image::Type::Filled ? image->fillAmount() : 1.0f;
        if (IsBackdrop(canvas, box) && image->sprite.empty() && fill >= 1) {
            // A plain layer over the whole canvas is a backdrop: it covers the letterbox too.
            painter_.Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()),
                          tint(image->color));
        } else {
            // A filled image loses its right part: 200 pixels at a fill of 0.25 are drawn as the
            // left 50. An empty sprite name gives texture id 0, which means plain colour.
            painter_.Rect(box.x, box.y, box.w * fill, box.h, tint(image->color), &textures_.Get(image->sprite), fill);
        }
    }
    if (auto* field = object.GetComponent<InputField>(); field && field->enabled()) {
        // Text takes 45% of the field's height, within limits: a field 100 pixels high at scale 1
        // has 45 pixel text and a padding of 18 on each side.
        const float px = std::clamp(box.h * 0.45f, 8.0f, 80.0f * s);
        const float pad = px * 0.4f;
        const bool empty = field->text().empty() && field->composition.empty();
        const std::string shown = empty ? field->placeholder : field->text() + field->composition;
        const Color ink = empty ? Color{0.5f, 0.5f, 0.55f, alpha} : Color{0.1f, 0.1f, 0.15f, alpha};
        // A text longer than the field shows its end, where the caret is, as a phone's field does.
        const float room = std::max(0.0f, box.w - 2 * pad);
        const float wide = empty ? 0 : painter_.TextWidth(shown, px, false);
        // In a field 300 wide, a padding of 18 leaves a room of 264; text 300 wide then moves 36
        // to the left and the clip hides its start. A placeholder counts as 0 wide and is not
        // shifted.
        const float shift = std::max(0.0f, wide - room);
        if (shift > 0) painter_.PushClip(box.x + pad, box.y, room, box.h);
        painter_.Text(shown, box.x + pad - shift, box.y, shift > 0 ? wide + 1 : room, box.h, px, ink, false,
                      TextAlign::Left, TextVAlign::Middle, false);
        if (shift > 0) painter_.PopClip();
        if (field->focused()) {
            // The caret sits right after what is typed (and being composed), at the start when empty.
            const float typed = wide - shift;
            // Shifted text ends just at the edge of the room, so the 2 pixels of gap are clamped
            // away and the caret stays inside the field.
            const float at = box.x + pad + std::clamp(typed + 2, 0.0f, std::max(0.0f, box.w - 2 * pad));
            painter_.Rect(at, box.y + box.h * 0.25f, 3, box.h * 0.5f, ink);
        }
    }
    if (auto* label = object.GetComponent<Label>(); label && label->enabled()) {
        painter_.Text(label->text, box.x, box.y, box.w, box.h, static_cast<float>(label->fontSize) * s,
                      tint(label->color), label->bold, HAlign(label->alignment), VAlign(label->alignment), true);
    }
    if (auto* stick = object.GetComponent<Joystick>(); stick && stick->enabled() && stick->dragging()) {
        const float base = stick->radius * 2.2f * s, knob = stick->radius * 0.9f * s;
        const Vec2 o = canvas.CanvasToScreen(stick->dragOrigin()), p = canvas.CanvasToScreen(stick->dragPoint());
        const Vec2 d = p - o;
        const float reach = stick->radius * s, len = d.Length();
        // The knob follows the drag only as far as the stick's radius: with a reach of 50 and a
        // point 80 away, it is drawn 50 from the origin in the same direction.
        const Vec2 k = len > reach && len > 0 ? o + d * (reach / len) : p;
        painter_.Rect(o.x - base / 2, o.y - base / 2, base, base, {1, 1, 1, 0.85f * alpha},
                      &textures_.Get("ui_joystick_base"));
        painter_.Rect(k.x - knob / 2, k.y - knob / 2, knob, knob, {1, 1, 1, alpha}, &textures_.Get("ui_joystick_knob"));
    }
}

void UiRenderer::DrawOverlay(const HostOverlay& overlay, int screenWidth, int screenHeight) {
    const bool two = !overlay.secondButtonText.empty();
    const OverlayLayout l = LayoutOverlay(overlay, screenWidth, screenHeight);
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // A modal overlay takes the banner's place; the two are not drawn together.
    if (overlay.banner && !overlay.modal) {
        painter_.Rect(l.banner.x, l.banner.y, l.banner.width, l.banner.height, {0.1f, 0.1f, 0.12f, 0.92f});
        painter_.Rect(l.banner.x, l.banner.y, l.banner.width, 2, {1, 0.8f, 0.2f, 1});
        painter_.Text(overlay.bannerText, l.banner.x, l.banner.y, l.banner.width, l.banner.height,
                      l.banner.height * 0.4f, {1, 1, 1, 0.9f}, false, TextAlign::Center, TextVAlign::Middle, false);
    }
    if (!overlay.modal) return;
    painter_.Rect(0, 0, w, h, {0.03f, 0.03f, 0.06f, 0.94f});
    const OverlayScale o = OverlayScaleFor(screenWidth, screenHeight);
    const float title = 86.4f * o.scale, areaW = kOverlayReference.x * o.scale;
    painter_.Text(overlay.title, o.left, o.top + 576.0f * o.scale, areaW, title * 2, title, {1, 0.86f, 0.25f, 1}, true,
                  TextAlign::Center, TextVAlign::Middle, false);
    painter_.Text(overlay.detail, o.left + areaW * 0.1f, o.top + 806.4f * o.scale, areaW * 0.8f, title * 3,
                  title * 0.7f, {1, 1, 1, 1}, false, TextAlign::Center, TextVAlign::Middle, true);
    // Entry i of the layout must belong to entry i of the overlay; a layout with more links than
    // the overlay would read past the end of overlay.links.
    for (size_t i = 0; i < l.links.size(); ++i) {
        const Rect& k = l.links[i];
        const Color link{0.45f, 0.75f, 1, 1};
        painter_.Text(overlay.links[i].text, k.x, k.y, k.width, k.height, k.height * 0.32f, link, false,
                      TextAlign::Center, TextVAlign::Middle, false);
        painter_.Rect(k.x + k.width * 0.12f, k.y + k.height * 0.82f, k.width * 0.76f, 2, link);
    }
    const Rect& b = l.button;
    painter_.Rect(b.x, b.y, b.width, b.height, {0.95f, 0.45f, 0.2f, 1}, &textures_.Get("ui_button"));
    painter_.Text(overlay.buttonText, b.x, b.y, b.width, b.height, b.height * 0.45f, {1, 1, 1, 1}, true,
                  TextAlign::Center, TextVAlign::Middle, false);
    if (two) {
        const Rect& s = l.secondButton;
        painter_.Rect(s.x, s.y, s.width, s.height, {0.45f, 0.47f, 0.55f, 1}, &textures_.Get("ui_button"));
        painter_.Text(overlay.secondButtonText, s.x, s.y, s.width, s.height, s.height * 0.45f, {1, 1, 1, 1}, true,
                      TextAlign::Center, TextVAlign::Middle, false);
    }
    // The keyboard's focus: a gold frame around what Enter would press.
    if (const int f = OverlayFocus(overlay); f >= 0) {
        // Focus 0 is the button, 1 the second button and from 2 on the links, so 3 means links[1].
        // A number past the last link gives null and no frame.
        const Rect* r = f == 0                                        ? &l.button
                        : f == 1                                      ? &l.secondButton
                        : static_cast<size_t>(f - 2) < l.links.size() ? &l.links[static_cast<size_t>(f - 2)]
                                                                      : nullptr;
        if (r) {
            // Four strips form the frame; at a scale of 0.5 its outer edge lies 6 pixels outside
            // the target and it is 4 thick. The thickness does not go below 3, so it stays visible
            // on small screens.
            const float e = std::max(3.0f, 8 * o.scale), pad = 12 * o.scale;
            const Color gold{1, 0.86f, 0.25f, 1};
            const float x = r->x - pad, y = r->y - pad, w2 = r->width + 2 * pad, h2 = r->height + 2 * pad;
            painter_.Rect(x, y, w2, e, gold);
            painter_.Rect(x, y + h2 - e, w2, e, gold);
            painter_.Rect(x, y, e, h2, gold);
            painter_.Rect(x + w2 - e, y, e, h2, gold);
        }
    }
}

}  // namespace eng::gl
