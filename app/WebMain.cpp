// skimball in the browser: the same game and simulated channel as the desktop program, on the
// page's canvas, stepped in fixed 1/60 s frames from the page's animation frames.
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "app/GameLoop.h"
#include "app/RunFlight.h"
#include "app/SdkOverlay.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "engine/web/BrowserPrefsStore.h"
#include "engine/web/WebHost.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SimulatedChannel.h"

namespace {

// The page's query (?seed=3&dev=1&autopilot=1) as the desktop's options: "--seed 3 --dev".
// clang-format off
EM_JS(char*, skimball_query, (), {
    var s = window.location.search || "";
    var length = lengthBytesUTF8(s) + 1;
    var out = _malloc(length);
    stringToUTF8(s, out, length);
    return out;
});
// clang-format on

// Steps of the start, as performance marks: where the time to the first frame goes.
// clang-format off
EM_JS(void, skimball_mark, (const char* name), {
    if (performance.mark) performance.mark(UTF8ToString(name));
});
// clang-format on

// clang-format off
EM_JS(void, skimball_mark_first_menu, (), {
    if (performance.mark) performance.mark("skimball-first-frame");
    Module.skimballFirstMenuMs = performance.now();
    if (Module.skimballReady) Module.skimballReady();
});
// clang-format on

// Log lines go to the page's console: errors as errors, so a test of the page sees them.
// clang-format off
EM_JS(void, skimball_console, (int error, const char* text), {
    if (error) console.error(UTF8ToString(text)); else console.log(UTF8ToString(text));
});
// clang-format on

// The game ended (its terms refused, or it quit): a page cannot close itself, so the canvas goes
// and the page says why, with a button that starts it again.
// clang-format off
EM_JS(void, skimball_page_ended, (int declined), {
    if (Module.skimballEnded) Module.skimballEnded(!!declined);
});
// clang-format on

class ConsoleSink : public eng::LogSink {
public:
    void Write(const eng::LogLine& line) override {
        skimball_console(line.level == eng::LogLevel::Error ? 1 : 0, line.text.c_str());
    }
};

std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Query {
    std::vector<std::string> args;
    bool autopilot = false;
};

Query ReadQuery() {
    Query q;
    char* raw = skimball_query();
    std::string s = raw ? raw : "";
    std::free(raw);
    if (!s.empty() && s[0] == '?') s.erase(0, 1);
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('&', start);
        if (end == std::string::npos) end = s.size();
        const std::string pair = s.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? "1" : Decode(pair.substr(eq + 1));
        if (key == "autopilot") {
            q.autopilot = value != "0";
            continue;
        }
        // Only what a page can sensibly take; files and windows are the desktop's business.
        if (key == "seed" || key == "sdk" || key == "sim-fault") {
            q.args.push_back("--" + key);
            q.args.push_back(value);
        } else if (key == "dev" && value != "0") {
            q.args.push_back("--dev");
        } else {
            eng::Log::Debug("page: ignoring the query parameter '" + key + "'");
        }
    }
    return q;
}

// The page as the frame loop's host.
class PageFrames : public app::FrameHost {
public:
    PageFrames(eng::web::WebHost& host, SimulatedChannel*& channel) : host_(host), channel_(channel) {}
    bool PumpEvents() override {
        host_.PumpEvents(app::OverlayFor(channel_));
        return true;
    }
    bool Draw(app::FrameMode mode) override { return host_.Draw(app::OverlayFor(channel_), mode); }
    void Present() override { host_.Present(); }

private:
    eng::web::WebHost& host_;
    SimulatedChannel*& channel_;
};

struct WebApp {
    explicit WebApp(app::AppOptions o) : options(std::move(o)), session(options, eng::Scene::Current()) {}
    app::AppOptions options;
    app::Session session;
    SimulatedChannel* channel = nullptr;
    std::unique_ptr<eng::web::WebHost> host;
    std::unique_ptr<PageFrames> frames;
    std::unique_ptr<app::FrameLoop> loop;
    std::unique_ptr<app::RunFlight> flight;
    bool flying = false;
    bool menuShown = false;
    bool ended = false;
    double last = 0;
    app::FrameStats logic;  // milliseconds of game logic per fixed frame
    // The browser's clock is coarse (0.1 ms), so a mean over many frames says more than one frame.
    double logicTotalMs = 0;
};

WebApp* g_app = nullptr;

// One game frame: the pilot's finger first, timed with the game logic.
void Step() {
    WebApp& a = *g_app;
    GameManager* gm = GameManager::_gameManager;
    if (a.flight && (a.flying || (gm && gm->gameState == GameState::Playing))) a.flying = (*a.flight)(a.session.scene);
    const double start = emscripten_get_now();
    a.session.Step();
    const double ms = emscripten_get_now() - start;
    a.logic.Add(ms);
    a.logicTotalMs += ms;
}

void Frame() {
    WebApp& a = *g_app;
    if (a.ended) return;
    if (a.session.Done(true)) {
        a.ended = true;
        emscripten_cancel_main_loop();
        skimball_page_ended(a.channel && a.channel->CloseRequested() ? 1 : 0);
        return;
    }
    const double now = emscripten_get_now();
    const double real = std::max(0.0, (now - a.last) / 1000.0);
    a.last = now;
    a.loop->Frame(real);
    GameManager* gm = GameManager::_gameManager;
    if (!a.menuShown && gm && gm->gameState == GameState::Menu && a.session.frames > 0) {
        a.menuShown = true;
        skimball_mark_first_menu();
        a.host->LoadSounds();
    }
}

SimulatedChannel* SelectSdk(const app::AppOptions& o) {
    if (o.sdk == app::SdkChoice::Default) {
        NimboSDKInterface::UseDefault();
        return nullptr;
    }
    return app::InstallSimulatedChannel(o);
}

}  // namespace

// For the page's tests: what the game shows, as JSON, positions in the canvas's pixels.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* skimball_state() {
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
    j["vibrations"] = eng::Handheld::vibrationCount();
    j["field"] = field ? field->text() : "";
    j["frames"] = g_app ? g_app->session.frames : 0;
    j["width"] = eng::Screen::width();
    j["height"] = eng::Screen::height();
    j["logicMedianMs"] = g_app ? g_app->logic.Median() : 0.0;
    j["logicFrames"] = g_app ? g_app->logic.count() : 0;
    j["logicMeanMs"] =
        g_app && g_app->logic.count() ? g_app->logicTotalMs / static_cast<double>(g_app->logic.count()) : 0.0;
    j["paused"] = g_app && g_app->host && g_app->host->paused();
    j["showsAll"] = g_app && g_app->host && g_app->host->showsAll();
    j["playerPaused"] = eng::Application::isPaused(eng::PauseReason::Player);
    const eng::gl::HostOverlay overlay = app::OverlayFor(g_app ? g_app->channel : nullptr);
    j["modal"] = overlay.modal;
    j["overlayTitle"] = overlay.title;
    j["consent"] = g_app && g_app->channel && g_app->channel->State().consentAsked;
    // The overlay's first button: close, skip, or agree on the consent step.
    const eng::gl::OverlayLayout l =
        eng::gl::LayoutOverlay(eng::Screen::width(), eng::Screen::height(), !overlay.secondButtonText.empty());
    j["overlayButton"] = {{"x", l.button.x + l.button.width / 2}, {"y", l.button.y + l.button.height / 2}};
    if (!overlay.secondButtonText.empty())
        j["overlaySecondButton"] = {{"x", l.secondButton.x + l.secondButton.width / 2},
                                    {"y", l.secondButton.y + l.secondButton.height / 2}};
    // The consent step's document links, by their words.
    const eng::gl::OverlayLayout withLinks = eng::gl::LayoutOverlay(overlay, eng::Screen::width(), eng::Screen::height());
    j["overlayLinks"] = nlohmann::json::object();
    for (size_t i = 0; i < withLinks.links.size() && i < overlay.links.size(); ++i) {
        const eng::Rect& k = withLinks.links[i];
        j["overlayLinks"][overlay.links[i].text] = {{"x", k.x + k.width / 2}, {"y", k.y + k.height / 2}};
    }
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}

// The centre of the first active button showing this caption; "" when none does.
EMSCRIPTEN_KEEPALIVE const char* skimball_find_button(const char* caption) {
    static std::string out;
    out.clear();
    if (!caption || !g_app) return out.c_str();
    for (auto& root : g_app->session.scene.roots()) {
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
    static std::string out;
    out.clear();
    eng::GameObject* o = path && g_app ? g_app->session.scene.Find(path) : nullptr;
    if (!o || !o->activeInHierarchy()) return out.c_str();
    if (const auto c = eng::EventSystem::ScreenCenter(*o)) out = nlohmann::json{{"x", c->x}, {"y", c->y}}.dump();
    return out.c_str();
}

// An object's rectangle on the screen by path: left, top, right, bottom; "" when hidden.
EMSCRIPTEN_KEEPALIVE const char* skimball_rect(const char* path) {
    static std::string out;
    out.clear();
    eng::GameObject* o = path && g_app ? g_app->session.scene.Find(path) : nullptr;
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
    eng::GameObject* o = path && g_app ? g_app->session.scene.Find(path) : nullptr;
    auto* scroll = o ? o->GetComponent<eng::ScrollRect>() : nullptr;
    if (!scroll || !o->activeInHierarchy()) return -1;
    scroll->ScrollTo(offset < 0 ? scroll->maxOffset() : static_cast<float>(offset));
    return scroll->offset();
}

// A label by path ("Canvas/MenuUI/..."): its text, colour, size and rectangle on the screen.
EMSCRIPTEN_KEEPALIVE const char* skimball_label(const char* path) {
    static std::string out;
    out.clear();
    if (!path || !g_app) return out.c_str();
    eng::GameObject* o = g_app->session.scene.Find(path);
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

int main() {
    skimball_mark("skimball-main");
    eng::Log::SetStderr(false);
    eng::Log::AddSink(std::make_shared<ConsoleSink>());
    const Query query = ReadQuery();
    const app::ParsedOptions parsed = app::ParseOptions(query.args);
    for (const auto& e : parsed.errors) eng::Log::Error("page: " + e);
    g_app = new WebApp(parsed.options);  // lives as long as the page
    WebApp& a = *g_app;
    const app::AppOptions& o = a.options;
    eng::Platform::Set(o.dev ? eng::PlatformKind::DesktopDevelopment : eng::PlatformKind::Web);
    if (o.seed) eng::Random::InitState(*o.seed);
    eng::Resources::SetRoot("/assets");
    eng::PlayerPrefs::Install(std::make_unique<eng::web::BrowserPrefsStore>(eng::web::MakeLocalStorage()));
    a.channel = SelectSdk(o);

    eng::Scene& scene = a.session.scene;
    a.host = eng::web::WebHost::Create(scene, {});
    if (!a.host) return 1;
    skimball_mark("skimball-host");
    a.session.channel = a.channel;
    scene::RegisterGameScene(scene);
    scene.LoadScene(scene::kGameScene);
    skimball_mark("skimball-scene");
    if (query.autopilot) {
        // The pilot's finger goes through the page's touch events, as a player's would.
        eng::web::WebHost* host = a.host.get();
        a.flight = std::make_unique<app::RunFlight>([host](app::RunFlight::Touch t, eng::Vec2 at) {
            host->DispatchTouch(t == app::RunFlight::Touch::Down   ? "touchstart"
                                : t == app::RunFlight::Touch::Move ? "touchmove"
                                                                   : "touchend",
                                at);
        });
    }
    // Someone is at the page: adverts wait for the player to close them.
    a.frames = std::make_unique<PageFrames>(*a.host, a.channel);
    a.loop = std::make_unique<app::FrameLoop>(a.session, *a.frames, app::FrameMode::Paced, false);
    a.loop->step = Step;
    a.loop->Begin();
    a.last = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
