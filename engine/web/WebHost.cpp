#include "engine/web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Accessibility.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/gl/Gl.h"
#include "engine/gl/HostInput.h"
#include "engine/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "engine/web/BrowserImage.h"
#include "engine/web/BrowserText.h"
#include "engine/web/WebAudio.h"
#include "engine/web/WebClipboard.h"
#include "engine/web/WebVibration.h"

namespace {

constexpr int kPilotTouch = 4242;  // the identifier of the pilot's dispatched touches

// clang-format off
EM_JS(void, skimball_set_cursor, (const char* canvas, int hand), {
    const c = document.querySelector(UTF8ToString(canvas));
    if (c) c.style.cursor = hand ? "pointer" : "";
});

// A mouse or a trackpad goes with a keyboard; a phone's finger does not.
EM_JS(int, skimball_fine_pointer, (), { return globalThis.matchMedia && matchMedia("(any-pointer: fine)").matches ? 1 : 0; });

EM_JS(void, skimball_report_no_webgl, (), {
    if (Module.skimballNoWebGL) Module.skimballNoWebGL();
});
// clang-format on

// clang-format off
EM_JS(void, skimball_count_drawn_frame, (), {
    globalThis.skimballFramesDrawn = (globalThis.skimballFramesDrawn || 0) + 1;
});
// clang-format on

// The canvas's rectangle in client coordinates: left, top, width, height.
// clang-format off
EM_JS(void, skimball_canvas_rect, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

// The browser's back (a phone's back key) would leave the page: keep one entry of our own on
// the history and turn each back into the game's Escape.
// clang-format off
EM_JS(void, skimball_install_back, (), {
    if (!window.history || !window.history.pushState) return;
    window.history.pushState({skimball: 1}, "");
    window.addEventListener("popstate", function() {
        window.history.pushState({skimball: 1}, "");
        Module.ccall("skimball_back", null, [], []);
    });
});
// clang-format on

// clang-format off
EM_JS(void, skimball_text_install, (const char* id), {
    var input = document.getElementById(UTF8ToString(id));
    if (!input) return;
    input.addEventListener("input", function(e) {
        if (e.isComposing) return;
        Module.ccall("skimball_text_value", null, ["string"], [input.value]);
    });
    input.addEventListener("compositionupdate", function(e) {
        Module.ccall("skimball_text_compose", null, ["string"], [e.data || ""]);
    });
    input.addEventListener("compositionend", function() {
        Module.ccall("skimball_text_compose", null, ["string"], [""]);
        Module.ccall("skimball_text_value", null, ["string"], [input.value]);
    });
});
// clang-format on

// clang-format off
EM_JS(void, skimball_text_focus, (const char* id, const char* text), {
    var input = document.getElementById(UTF8ToString(id));
    if (!input) return;
    input.value = UTF8ToString(text);
    if (document.activeElement !== input) input.focus({preventScroll: true});
});
// clang-format on

// clang-format off
EM_JS(void, skimball_text_set, (const char* id, const char* text), {
    var input = document.getElementById(UTF8ToString(id));
    if (input) input.value = UTF8ToString(text);
});
// clang-format on

// clang-format off
EM_JS(void, skimball_text_blur, (const char* id), {
    var input = document.getElementById(UTF8ToString(id));
    if (input && document.activeElement === input) input.blur();
});
// clang-format on

// clang-format off
EM_JS(int, skimball_text_has_focus, (const char* id), {
    var input = document.getElementById(UTF8ToString(id));
    return input && document.activeElement === input ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, skimball_dispatch_touch, (const char* selector, const char* type, int id, double x, double y), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    var kind = UTF8ToString(type);
    var ended = kind == "touchend";
    try {
        var touch = new Touch({identifier: id, target: canvas, clientX: x, clientY: y, pageX: x, pageY: y});
        canvas.dispatchEvent(new TouchEvent(kind, {
            touches: ended ? [] : [touch], targetTouches: ended ? [] : [touch], changedTouches: [touch],
            bubbles: true, cancelable: true}));
    } catch (e) {
        // A desktop browser without touch events: the finger is a mouse button.
        var mouse = {touchstart: "mousedown", touchmove: "mousemove", touchend: "mouseup"}[kind];
        canvas.dispatchEvent(new MouseEvent(mouse, {clientX: x, clientY: y, button: 0, buttons: ended ? 0 : 1,
                                                    bubbles: true, cancelable: true}));
    }
});
// clang-format on

// The page's safe-area insets in CSS pixels (top, right, bottom, left), as its style resolves them.
// clang-format off
EM_JS(void, skimball_safe_insets, (double* out), {
    var probe = document.getElementById("safe-area");
    var style = probe && getComputedStyle(probe);
    var edges = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
    for (var i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = style ? (parseFloat(style[edges[i]]) || 0) : 0;
});
// clang-format on

// The player's reduced-motion setting, kept up to date by a listener.
// clang-format off
EM_JS(void, skimball_watch_reduced_motion, (), {
    if (!globalThis.matchMedia) return;
    var query = matchMedia("(prefers-reduced-motion: reduce)");
    Module.skimballReducedMotion = query.matches;
    var changed = function () { Module.skimballReducedMotion = query.matches; };
    if (query.addEventListener) query.addEventListener("change", changed); else if (query.addListener) query.addListener(changed);
});
EM_JS(int, skimball_reduced_motion, (), { return Module.skimballReducedMotion ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(int, skimball_page_is_turned, (), {
    return Module.skimballTurned && Module.skimballTurned() ? 1 : 0;
});
// clang-format on

size_t CodePointStart(const std::string& s, size_t i) {
    while (i > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

namespace eng::web {

struct WebHost::Parts {
    explicit Parts(Scene& s) : scene(s) {}
    ~Parts() {
        audio.reset();
        renderer.reset();
        if (context > 0) emscripten_webgl_destroy_context(context);
    }

    Scene& scene;
    HostOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<gl::Renderer> renderer;
    std::unique_ptr<WebAudio> audio;

    gl::HostInput input;
    bool hand = false;  // the canvas shows the hand cursor
    double lastTouchMs = -1e9;
    bool paused = false;  // hidden or turned sideways
    bool hidden = false;
    bool turned = false;

    // Text from the hidden input, applied to the focused field at the start of a frame.
    struct TextEvent {
        enum Kind { Value, Compose, Enter } kind;
        std::string text;
    };
    std::deque<TextEvent> textEvents;
    std::function<void()> wake;
    void Wake() {
        if (wake) wake();
    }
    InputField* shownField = nullptr;  // the field the hidden input mirrors
    std::string shownText;

    Vec2 FromCss(double x, double y) const {
        double css[2] = {1, 1};
        emscripten_get_element_css_size(options.canvas.c_str(), &css[0], &css[1]);
        const double sx = Screen::width() / (css[0] > 0 ? css[0] : 1),
                     sy = Screen::height() / (css[1] > 0 ? css[1] : 1);
        return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
    }
    Vec2 FromClient(double x, double y) const {
        double r[4];
        skimball_canvas_rect(options.canvas.c_str(), r);
        return FromCss(x - r[0], y - r[1]);
    }

    // Phone keyboards open only from within a gesture: a release on a text field focuses the
    // hidden input now, rather than when the next frame focuses the field.
    void Released(Vec2 p) {
        if (GameObject* hit = EventSystem::HitTest(scene, p))
            if (auto* field = hit->GetComponent<InputField>())
                skimball_text_focus(options.textInput.c_str(), field->text().c_str());
    }
    void UpdatePause() {
        const bool now = hidden || turned;
        if (now == paused) return;
        paused = now;
        Log::Debug(now ? "page: hidden or turned sideways, pausing" : "page: shown upright, resuming");
        Application::SetPaused(PauseReason::Background, now);
        if (audio) audio->SetSuspended(now);
    }

    void ApplyText();
    void SyncTextInput();
    bool Resize();  // true when the size changed
};

WebHost::Parts* g_parts = nullptr;  // the one host, for the callbacks the page calls by name

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto& p = *static_cast<WebHost::Parts*>(data);
    p.Wake();
    p.lastTouchMs = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const Vec2 at = p.FromCss(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // The built-in pilot's finger takes the pointer from a tap still under way (a test's
            // tap on an advert), so its drag is never lost.
            if (t.identifier == kPilotTouch) p.input.LetGo(at);
            p.input.FingerDown(t.identifier, at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            p.input.FingerMove(t.identifier, at);
        } else if (p.input.FingerUp(t.identifier, at)) {
            p.Released(at);
        }
    }
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto& p = *static_cast<WebHost::Parts*>(data);
    p.Wake();
    // Some browsers still follow a touch with mouse events of their own.
    if (emscripten_get_now() - p.lastTouchMs < 1000) return EM_FALSE;
    const Vec2 at = p.FromClient(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (e->button == 0) p.input.MouseDown(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        p.input.MouseMove(at);
        const bool hand = p.input.PressableAt(p.scene, at);
        if (hand != p.hand) {
            p.hand = hand;
            skimball_set_cursor(p.options.canvas.c_str(), hand ? 1 : 0);
        }
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button == 0 && p.input.MouseUp(at)) p.Released(at);
    }
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto& p = *static_cast<WebHost::Parts*>(data);
    p.Wake();
    // Notches as a wheel turns them: about 100 pixels or 3 lines each; down shows what is below.
    const double unit = e->deltaMode == DOM_DELTA_PIXEL ? 100.0 : e->deltaMode == DOM_DELTA_LINE ? 3.0 : 0.1;
    p.input.Wheel(static_cast<float>(-e->deltaY / unit));
    return EM_TRUE;
}

// The page's keys as the engine names them; letters either case.
// clang-format off
std::optional<KeyCode> EngineKey(std::string k) {
    if (k.size() == 1) k[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(k[0])));
    static const std::pair<const char*, KeyCode> keys[] = {
        {"Escape", KeyCode::Escape}, {"GoBack", KeyCode::Escape},   {"BrowserBack", KeyCode::Escape},
        {"Enter", KeyCode::Return},  {"Tab", KeyCode::Tab},         {"Shift", KeyCode::Shift},
        {"Backspace", KeyCode::Backspace}, {" ", KeyCode::Space},   {"ArrowLeft", KeyCode::Left},
        {"ArrowRight", KeyCode::Right},    {"ArrowUp", KeyCode::Up}, {"ArrowDown", KeyCode::Down},
        {"a", KeyCode::A}, {"d", KeyCode::D}, {"w", KeyCode::W}, {"s", KeyCode::S}, {"p", KeyCode::P}};
    for (const auto& [name, code] : keys)
        if (k == name) return code;
    return std::nullopt;
}
// clang-format on

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto& p = *static_cast<WebHost::Parts*>(data);
    p.Wake();
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const std::optional<KeyCode> code = EngineKey(e->key);
    if (!code) return EM_FALSE;
    // The hidden input does its own editing; its text arrives through its input events.
    const bool typing = skimball_text_has_focus(p.options.textInput.c_str()) != 0;
    const bool modal = p.input.overlay().modal;
    const bool taken = p.input.Key(*code, pressed, e->shiftKey != 0, typing);
    if (pressed && modal) return taken ? EM_TRUE : EM_FALSE;
    if (*code == KeyCode::Return && pressed && typing) p.textEvents.push_back({WebHost::Parts::TextEvent::Enter, {}});
    // Tab moves the game's own focus, never the page's away from the game; Enter and Shift still
    // reach the page.
    if (*code == KeyCode::Return || *code == KeyCode::Shift) return EM_FALSE;
    return taken ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<WebHost::Parts*>(data)->Wake();
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto& p = *static_cast<WebHost::Parts*>(data);
    p.Wake();
    p.hidden = e->hidden != 0;
    p.UpdatePause();
    // A page shown again draws once, whatever the browser kept of its canvas.
    if (!p.hidden && p.renderer) p.renderer->Invalidate();
    return EM_FALSE;
}

}  // namespace

// The hidden input's text replaces the field's: the common start stays, the rest is deleted
// and typed through the field, so its character limit and change notifications apply.
void WebHost::Parts::ApplyText() {
    InputField* field = EventSystem::focusedField();
    while (!textEvents.empty()) {
        TextEvent e = std::move(textEvents.front());
        textEvents.pop_front();
        if (!field) continue;
        if (e.kind == TextEvent::Compose) {
            field->composition = e.text;
        } else if (e.kind == TextEvent::Enter) {
            field->composition.clear();
        } else {
            field->composition.clear();
            const std::string& old = field->text();
            size_t same = 0;
            while (same < old.size() && same < e.text.size() && old[same] == e.text[same]) ++same;
            same = std::min(CodePointStart(old, same), CodePointStart(e.text, same));
            for (size_t n = CodePointCount(std::string_view(old).substr(same)); n > 0; --n) field->Backspace();
            field->Type(e.text.substr(same));
        }
    }
}

void WebHost::Parts::SyncTextInput() {
    InputField* field = EventSystem::focusedField();
    const char* id = options.textInput.c_str();
    if (field != shownField) {
        if (field) {
            skimball_text_focus(id, field->text().c_str());
        } else {
            skimball_text_blur(id);
        }
        shownField = field;
        shownText = field ? field->text() : std::string();
        return;
    }
    // The game changed the text (a masked word, the character limit): show what it keeps.
    if (field && field->text() != shownText) {
        shownText = field->text();
        skimball_text_set(id, shownText.c_str());
    }
}

bool WebHost::Parts::Resize() {
    double css[2] = {0, 0};
    emscripten_get_element_css_size(options.canvas.c_str(), &css[0], &css[1]);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(css[0] * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css[1] * ratio)));
    if (w == Screen::width() && h == Screen::height()) return false;
    emscripten_set_canvas_element_size(options.canvas.c_str(), w, h);
    Screen::SetSize(w, h);
    // The insets change with the screen's size and turn (a notch moves to a side).
    double inset[4] = {0, 0, 0, 0};
    skimball_safe_insets(inset);
    const auto px = [ratio](double v) { return static_cast<float>(v * ratio); };
    Screen::SetSafeInsets({px(inset[3]), px(inset[0]), px(inset[1]), px(inset[2])});
    return true;
}

std::unique_ptr<WebHost> WebHost::Create(Scene& scene, const HostOptions& options) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(options.canvas.c_str(), &attrs);
    if (context <= 0) {
        Log::Error("page: this browser has no WebGL; the game cannot be drawn");
        skimball_report_no_webgl();
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebHost> host(new WebHost());
    host->parts_ = std::make_unique<Parts>(scene);
    Parts& p = *host->parts_;
    p.options = options;
    p.context = context;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Debug(std::string("page: WebGL renderer ") + (renderer ? renderer : "?"));

    Input::SetKeyboardPresent(skimball_fine_pointer() != 0);
    p.renderer = gl::Renderer::Create(std::make_unique<BrowserText>(), ReadBrowserImage);
    if (!p.renderer) return nullptr;
    p.audio = std::make_unique<WebAudio>("sounds/music.mp3");
    Handheld::Install(std::make_unique<WebVibration>());
    Clipboard::Install(std::make_unique<WebClipboard>());
    p.Resize();

    const char* canvas = options.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, &p, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, &p, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(canvas, &p, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(canvas, &p, EM_FALSE, OnWheel);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(&p, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &p, EM_FALSE, OnResize);
    skimball_install_back();
    skimball_watch_reduced_motion();
    Accessibility::SetReducedMotion(skimball_reduced_motion() != 0);
    skimball_text_install(options.textInput.c_str());
    g_parts = &p;
    p.turned = skimball_page_is_turned() != 0;
    p.UpdatePause();
    return host;
}

WebHost::~WebHost() {
    if (g_parts == parts_.get()) g_parts = nullptr;
}

void WebHost::PumpEvents(const HostOverlay& overlay) {
    Parts& p = *parts_;
    p.input.SetOverlay(overlay);
    // A canvas given a new size has lost its picture.
    if (p.Resize() && p.renderer) p.renderer->Invalidate();
    p.ApplyText();
    p.SyncTextInput();
    Accessibility::SetReducedMotion(skimball_reduced_motion() != 0);
}

bool WebHost::Draw(const HostOverlay& overlay, FrameMode mode) {
    Parts& p = *parts_;
    // The page's events come between frames: a press answers the overlay on screen, which this
    // frame's game logic may have just laid again or taken away.
    p.input.SetOverlay(overlay);
    p.SyncTextInput();
    p.audio->Update(p.scene);
    return p.renderer->Draw(p.scene, overlay, Screen::width(), Screen::height(), mode);
}

void WebHost::Present() { skimball_count_drawn_frame(); }

void WebHost::DispatchTouch(const char* type, Vec2 screen) {
    Parts& p = *parts_;
    double r[4];
    skimball_canvas_rect(p.options.canvas.c_str(), r);
    const double x = r[0] + screen.x * r[2] / std::max(1, Screen::width());
    const double y = r[1] + screen.y * r[3] / std::max(1, Screen::height());
    skimball_dispatch_touch(p.options.canvas.c_str(), type, kPilotTouch, x, y);
}

void WebHost::LoadSounds() { parts_->audio->Load(); }

bool WebHost::paused() const { return parts_->paused; }

bool WebHost::showsAll() const { return parts_->renderer && parts_->renderer->showsAll(); }

void WebHost::SetWake(std::function<void()> wake) { parts_->wake = std::move(wake); }

}  // namespace eng::web

// Called by the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE void skimball_back() {
    if (eng::web::g_parts) eng::web::g_parts->Wake();
    eng::Input::KeyDown(eng::KeyCode::Escape);
    eng::Input::KeyUp(eng::KeyCode::Escape);
}

EMSCRIPTEN_KEEPALIVE void skimball_page_turned(int turned) {
    if (!eng::web::g_parts) return;
    eng::web::g_parts->Wake();
    eng::web::g_parts->turned = turned != 0;
    eng::web::g_parts->UpdatePause();
}

EMSCRIPTEN_KEEPALIVE void skimball_text_value(const char* text) {
    if (!eng::web::g_parts || !text) return;
    eng::web::g_parts->Wake();
    eng::web::g_parts->textEvents.push_back({eng::web::WebHost::Parts::TextEvent::Value, text});
}

EMSCRIPTEN_KEEPALIVE void skimball_text_compose(const char* text) {
    if (!eng::web::g_parts || !text) return;
    eng::web::g_parts->Wake();
    eng::web::g_parts->textEvents.push_back({eng::web::WebHost::Parts::TextEvent::Compose, text});
}
}
