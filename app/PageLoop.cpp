#include "app/PageLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>

#include "app/HostSetup.h"
#include "app/SdkOverlay.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/web/BrowserPrefsStore.h"
#include "engine/web/WebHost.h"
#include "game/GameManager.h"
#include "scene/GameScene.h"
#include "sdk/SimulatedChannel.h"

namespace app {

namespace {

// clang-format off
EM_JS(void, skimball_mark, (const char* name), {
    if (performance.mark) performance.mark(UTF8ToString(name));
});

EM_JS(void, skimball_mark_first_menu, (), {
    if (performance.mark) performance.mark("skimball-first-frame");
    Module.skimballFirstMenuMs = performance.now();
    if (Module.skimballReady) Module.skimballReady();
});

// The game ended (its terms refused, or it quit): a page cannot close itself, so the canvas goes
// and the page says why, with a button that starts it again.
EM_JS(void, skimball_page_ended, (int declined), {
    if (Module.skimballEnded) Module.skimballEnded(!!declined);
});
// clang-format on

Page* g_page = nullptr;  // lives as long as the page

// The page as the frame loop's host.
class PageFrames : public FrameHost {
public:
    PageFrames(eng::web::WebHost& host, SimulatedChannel*& channel) : host_(host), channel_(channel) {}
    bool PumpEvents() override {
        host_.PumpEvents(OverlayFor(channel_));
        return true;
    }
    bool Draw(FrameMode mode) override { return host_.Draw(OverlayFor(channel_), mode); }
    void Present() override { host_.Present(); }

private:
    eng::web::WebHost& host_;
    SimulatedChannel*& channel_;
};

void Wake();

void IdleTick(void*);

// After each display frame: a page that has drawn nothing for a while stops asking for animation
// frames.
void FollowStillness(Page& a) {
    const long drawn = a.loop->drawnFrames();
    a.stillFrames = drawn != a.drawnBefore ? 0 : a.stillFrames + 1;
    a.drawnBefore = drawn;
    if (a.idle) {
        if (a.stillFrames == 0)
            Wake();
        else
            a.idleTimer = emscripten_set_timeout(IdleTick, Page::kIdleTickMs, nullptr);
    } else if (a.stillFrames >= Page::kStillFrames) {
        a.idle = true;
        emscripten_pause_main_loop();
        a.idleTimer = emscripten_set_timeout(IdleTick, Page::kIdleTickMs, nullptr);
    }
}

void Frame() {
    Page& a = *g_page;
    if (a.ended) return;
    // A refusal needs no notice that the game is about to close: a page cannot close, and its own
    // screen says why at once and offers to choose again.
    const bool declined = a.channel && a.channel->State().consentDeclined;
    if (declined || a.session.Done(true)) {
        a.ended = true;
        emscripten_cancel_main_loop();
        if (a.idleTimer) emscripten_clear_timeout(a.idleTimer);
        skimball_page_ended(declined || (a.channel && a.channel->CloseRequested()) ? 1 : 0);
        return;
    }
    const double now = emscripten_get_now();
    const double real = std::max(0.0, (now - a.last) / 1000.0);
    a.last = now;
    a.loop->Frame(real);
    FollowStillness(a);
    GameManager* gm = GameManager::_gameManager;
    if (!a.menuShown && gm && gm->gameState == GameState::Menu && a.session.frames > 0) {
        a.menuShown = true;
        skimball_mark_first_menu();
        a.host->LoadSounds();
    }
}

// While idle: the game's frames of the time gone by (a toast's, an advert's or the sign-in's
// timer), drawn if they changed anything.
void IdleTick(void*) {
    Page& a = *g_page;
    a.idleTimer = 0;
    if (!a.idle || a.ended) return;
    Frame();
}

void Wake() {
    Page& a = *g_page;
    if (!a.idle || a.ended) return;
    a.idle = false;
    a.stillFrames = 0;
    if (a.idleTimer) emscripten_clear_timeout(a.idleTimer);
    a.idleTimer = 0;
    emscripten_resume_main_loop();
}

}  // namespace

Page::Page(AppOptions o) : options(std::move(o)), session(options, eng::Scene::Current()) {}
Page::~Page() = default;

void MarkPageStart(const char* name) { skimball_mark(name); }

Page* ThePage() { return g_page; }

void WakePage() {
    if (g_page) Wake();
}

bool Playing() {
    const GameManager* gm = GameManager::_gameManager;
    return gm && gm->gameState == GameState::Playing;
}

void StepPage(Page& a) {
    const bool playing = Playing();
    if (a.flight && (a.flying || playing)) a.flying = (*a.flight)(a.session.scene);
    if (!playing) {
        a.session.Step();
        return;
    }
    const double start = emscripten_get_now();
    a.session.Step();
    const double ms = emscripten_get_now() - start;
    a.logic.Add(ms);
}

bool HandOver() {
    // Put away as a hidden page is, first: a closing or reloading page is told it hides only after
    // the hand-over, and what the pause stores (the time the player left) must be stored now.
    const bool away = eng::Application::isPaused(eng::PauseReason::Background);
    eng::Application::SetPaused(eng::PauseReason::Background, true);
    eng::PlayerPrefs::RetrySaving();
    if (!eng::PlayerPrefs::Store().Saving()) {
        static bool told = false;  // the page asks again every few seconds
        if (!told) eng::Log::Error("page: the progress cannot be stored, so this tab keeps the game");
        told = true;
        if (!away) eng::Application::SetPaused(eng::PauseReason::Background, false);
        return false;
    }
    eng::web::CloseLocalStorage();
    if (g_page && !g_page->ended) {
        g_page->ended = true;
        emscripten_cancel_main_loop();
        if (g_page->idleTimer) emscripten_clear_timeout(g_page->idleTimer);
        g_page->idleTimer = 0;
    }
    eng::Log::Debug("page: the game went to another tab");
    return true;
}

bool StartPage(const AppOptions& options, bool autopilot) {
    g_page = new Page(options);
    Page& a = *g_page;
    const AppOptions& o = a.options;
    if (o.seed) eng::Random::InitState(*o.seed);
    a.channel = SelectHostSdk(o);

    eng::Scene& scene = a.session.scene;
    a.host = eng::web::WebHost::Create(scene, {});
    if (!a.host) return false;
    skimball_mark("skimball-host");
    a.session.channel = a.channel;
    scene::RegisterGameScene(scene);
    scene.LoadScene(scene::kGameScene);
    skimball_mark("skimball-scene");
    if (autopilot) {
        // The pilot's finger goes through the page's touch events, as a player's would.
        eng::web::WebHost* host = a.host.get();
        a.flight = std::make_unique<RunFlight>([host](RunFlight::Touch t, eng::Vec2 at) {
            host->DispatchTouch(t == RunFlight::Touch::Down   ? "touchstart"
                                : t == RunFlight::Touch::Move ? "touchmove"
                                                              : "touchend",
                                at);
        });
    }
    // Someone is at the page: adverts wait for the player to close them.
    a.frames = std::make_unique<PageFrames>(*a.host, a.channel);
    a.loop = std::make_unique<FrameLoop>(a.session, *a.frames, FrameMode::Paced, false);
    a.loop->step = [&a] { StepPage(a); };
    a.loop->Begin();
    a.last = emscripten_get_now();
    // The real clock as of the animation frame, read once per frame: a read of the page's clock
    // costs about as much as a tenth of a game frame, and the game's real-time timers (adverts,
    // the word list's recheck) need nothing finer.
    const double started = a.last;
    eng::Time::SetRealtimeSource([started] { return g_page ? (g_page->last - started) / 1000.0 : 0.0; });
    a.host->SetWake(Wake);
    emscripten_set_main_loop(Frame, 0, false);
    return true;
}

}  // namespace app

// Called by the page's script when another tab takes the game.
extern "C" EMSCRIPTEN_KEEPALIVE int skimball_hand_over() { return app::HandOver() ? 1 : 0; }
