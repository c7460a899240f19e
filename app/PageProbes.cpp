// What the game shows, as JSON, for the page's tests and measurements: positions in the canvas's
// pixels, objects by their path in the scene.
#include <emscripten.h>

#include <malloc.h>

#include <nlohmann/json.hpp>

#include <string>

#include "app/PageLoop.h"
#include "app/SdkOverlay.h"
#include "engine/Accessibility.h"
#include "engine/Application.h"
#include "engine/PrefsStore.h"
#include "engine/Rendering.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "engine/web/WebHost.h"
#include "game/GameManager.h"
#include "sdk/SimulatedChannel.h"

using app::Playing;
using app::StepPage;
using app::ThePage;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* skimball_state() {
    app::Page* const page = ThePage();
    static std::string out;
    GameManager* gm = GameManager::_gameManager;
    const eng::InputField* field = eng::EventSystem::focusedField();
    nlohmann::json j;
    j["state"] = gm ? static_cast<int>(gm->gameState) : -1;
    j["won"] = gm && gm->GameWinUI && gm->GameWinUI->activeInHierarchy();
    j["coin"] = eng::PlayerPrefs::GetInt("Coin", 0);
    j["name"] = eng::PlayerPrefs::GetString("player_name", "");
    j["run"] = gm ? gm->CurrentCollectedCoin : 0;
    j["shock"] = eng::PlayerPrefs::GetInt("Shock", 0);
    j["skin"] = eng::PlayerPrefs::GetInt("Skin_Index", -1);
    j["reducedMotion"] = eng::Accessibility::reducedMotion();
    const eng::ScreenInsets insets = eng::Screen::safeInsets();
    j["insets"] = {insets.top, insets.right, insets.bottom, insets.left};
    j["vibrations"] = eng::Handheld::vibrationCount();
    j["field"] = field ? field->text() : "";
    j["frames"] = page ? page->session.frames : 0;
    j["width"] = eng::Screen::width();
    j["height"] = eng::Screen::height();
    j["logicMedianMs"] = page ? page->logic.Median() : 0.0;
    j["logicFrames"] = page ? page->logic.count() : 0;
    j["logicMeanMs"] = page ? page->logic.Mean() : 0.0;
    j["paused"] = page && page->host && page->host->paused();
    j["showsAll"] = page && page->host && page->host->showsAll();
    j["playerPaused"] = eng::Application::isPaused(eng::PauseReason::Player);
    const eng::gl::HostOverlay overlay = app::OverlayFor(page ? page->channel : nullptr);
    j["modal"] = overlay.modal;
    j["overlayTitle"] = overlay.title;
    j["consent"] = page && page->channel && page->channel->State().consentAsked;
    // The overlay's first button: close, skip, or agree on the consent step.
    const eng::gl::OverlayLayout l =
        eng::gl::LayoutOverlay(eng::Screen::width(), eng::Screen::height(), !overlay.secondButtonText.empty());
    j["overlayButton"] = {{"x", l.button.x + l.button.width / 2}, {"y", l.button.y + l.button.height / 2}};
    if (!overlay.secondButtonText.empty())
        j["overlaySecondButton"] = {{"x", l.secondButton.x + l.secondButton.width / 2},
                                    {"y", l.secondButton.y + l.secondButton.height / 2}};
    // The consent step's document links, by their words.
    const eng::gl::OverlayLayout withLinks =
        eng::gl::LayoutOverlay(overlay, eng::Screen::width(), eng::Screen::height());
    j["overlayLinks"] = nlohmann::json::object();
    for (size_t i = 0; i < withLinks.links.size() && i < overlay.links.size(); ++i) {
        const eng::Rect& k = withLinks.links[i];
        j["overlayLinks"][overlay.links[i].text] = {{"x", k.x + k.width / 2}, {"y", k.y + k.height / 2}};
    }
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// For measuring: the rest of the run being played, its frames back to back inside this call as the
// native frame benchmark runs them (no drawing, no waiting for the display), each timed as Step
// times it. The mean of those frames in milliseconds, or -1 when no run is being played.
EMSCRIPTEN_KEEPALIVE double skimball_play_back_to_back() {
    app::Page* const page = ThePage();
    if (!page || !Playing()) return -1;
    const size_t before = page->logic.count();
    const double totalBefore = page->logic.total();
    for (long i = 0; i < 60L * 600 && Playing() && !page->session.Paused(); ++i) StepPage(*page);
    app::WakePage();
    const size_t frames = page->logic.count() - before;
    return frames ? (page->logic.total() - totalBefore) / static_cast<double>(frames) : -1;
}

// Bytes the game's allocations hold now (the WebAssembly memory only grows, in large steps).
EMSCRIPTEN_KEEPALIVE double skimball_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

// The centre of the first active button showing this caption; "" when none does.
EMSCRIPTEN_KEEPALIVE const char* skimball_find_button(const char* caption) {
    app::Page* const page = ThePage();
    static std::string out;
    out.clear();
    if (!caption || !page) return out.c_str();
    for (auto& root : page->session.scene.roots()) {
        for (auto* b : root->GetComponentsInChildren<eng::Button>(false)) {
            if (!b->interactable || !b->isActiveAndEnabled()) continue;
            const auto* label = b->gameObject().GetComponentInChildren<eng::Label>();
            if (!label || label->text != caption) continue;
            const auto c = eng::EventSystem::ScreenCenter(b->gameObject());
            if (!c) continue;
            out = nlohmann::json{{"x", c->x}, {"y", c->y}}.dump();
            return out.c_str();
        }
    }
    return out.c_str();
}

// The centre of an active object by path ("Canvas/LoginPanel/Dialog/NameField"); "" when hidden.
EMSCRIPTEN_KEEPALIVE const char* skimball_where(const char* path) {
    app::Page* const page = ThePage();
    static std::string out;
    out.clear();
    eng::GameObject* o = path && page ? page->session.scene.Find(path) : nullptr;
    if (!o || !o->activeInHierarchy()) return out.c_str();
    if (const auto c = eng::EventSystem::ScreenCenter(*o)) out = nlohmann::json{{"x", c->x}, {"y", c->y}}.dump();
    return out.c_str();
}

// An object's rectangle on the screen by path: left, top, right, bottom; "" when hidden.
EMSCRIPTEN_KEEPALIVE const char* skimball_rect(const char* path) {
    app::Page* const page = ThePage();
    static std::string out;
    out.clear();
    eng::GameObject* o = path && page ? page->session.scene.Find(path) : nullptr;
    const auto* rect = o ? o->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect || !rect->canvas() || !o->activeInHierarchy()) return out.c_str();
    const eng::Rect r = rect->CanvasRect();
    const eng::Vec2 a = rect->canvas()->CanvasToScreen({r.x, r.y + r.height});
    const eng::Vec2 b = rect->canvas()->CanvasToScreen({r.x + r.width, r.y});
    out = nlohmann::json{a.x, a.y, b.x, b.y}.dump();
    return out.c_str();
}

// Moves the scroll view at this path to an offset in canvas units (negative: its end), as a
// finger's drag would; the offset it took, or -1 without such a view.
EMSCRIPTEN_KEEPALIVE double skimball_scroll_to(const char* path, double offset) {
    app::Page* const page = ThePage();
    eng::GameObject* o = path && page ? page->session.scene.Find(path) : nullptr;
    auto* scroll = o ? o->GetComponent<eng::ScrollRect>() : nullptr;
    if (!scroll || !o->activeInHierarchy()) return -1;
    scroll->ScrollTo(offset < 0 ? scroll->maxOffset() : static_cast<float>(offset));
    app::WakePage();
    return scroll->offset();
}

// A label by path ("Canvas/MenuUI/..."): its text, colour, size and rectangle on the screen.
EMSCRIPTEN_KEEPALIVE const char* skimball_label(const char* path) {
    app::Page* const page = ThePage();
    static std::string out;
    out.clear();
    if (!path || !page) return out.c_str();
    eng::GameObject* o = page->session.scene.Find(path);
    const auto* label = o ? o->GetComponent<eng::Label>() : nullptr;
    const auto* rect = o ? o->GetComponent<eng::RectTransform>() : nullptr;
    if (!label || !rect || !rect->canvas() || !o->activeInHierarchy()) return out.c_str();
    const eng::Rect r = rect->CanvasRect();
    const eng::Vec2 a = rect->canvas()->CanvasToScreen({r.x, r.y + r.height});
    const eng::Vec2 b = rect->canvas()->CanvasToScreen({r.x + r.width, r.y});
    nlohmann::json j;
    j["text"] = label->text;
    j["color"] = {label->color.r, label->color.g, label->color.b};
    j["em"] = static_cast<float>(label->fontSize) * rect->canvas()->scaleFactor();
    j["scale"] = rect->canvas()->scaleFactor();
    j["bold"] = label->bold;
    j["rect"] = {a.x, a.y, b.x, b.y};
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}
}
