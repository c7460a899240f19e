/*
 * Turns SDL's event queue into calls on the engine. Pump first matches SDL's text input to the
 * focused field and hands the overlay to input_, then passes each waiting event to Handle.
 * Pointers, wheel and keys go to input_, typed text goes straight into the field, and window
 * changes go to Screen, Application and the redraw flag. Pointer positions are converted to
 * Screen's pixels on the way, so they rely on the size UpdateScreenSize last set. Once closed_ is
 * set, Pump returns false.
 */
#include "engine/sdl/EventPump.h"

#include <SDL.h>

#include <optional>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace eng::sdl {

namespace {

// SDL's keys as the engine names them.
std::optional<KeyCode> EngineKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::Shift;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_p:
            return KeyCode::P;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool EventPump::Pump(Scene& scene, const HostOverlay& overlay) {
    // Comes before the events, so a focus change made by one of them reaches SDL at the next Pump.
    SyncTextInput();
    input_.SetOverlay(overlay);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, scene);
    return !closed_;
}

void EventPump::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An empty size is ignored and the last usable one stays, so nothing is laid out or scaled at
    // zero.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// Mouse positions come in window units, which can be fewer than the pixels on a dense display: x
// 100 in a window 800 wide with 1600 pixels becomes 200. A window size of 0 counts as 1 to avoid
// dividing by it.
Vec2 EventPump::FromWindow(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(Screen::width()) / static_cast<float>(ww > 0 ? ww : 1),
            static_cast<float>(y) * static_cast<float>(Screen::height()) / static_cast<float>(wh > 0 ? wh : 1)};
}

void EventPump::UpdateCursor(Scene& scene, Vec2 p) {
    const bool hand = input_.PressableAt(scene, p);
    if (hand == hand_) return;
    hand_ = hand;
    // System cursors live as long as SDL; one of each is made once.
    static SDL_Cursor* const handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    static SDL_Cursor* const arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    // Null when the system could not supply that shape; the present cursor then stays.
    if (SDL_Cursor* c = hand ? handCursor : arrowCursor) SDL_SetCursor(c);
}

// SDL sends typed text only while text input is on, and on phones switching it on can bring up the
// on-screen keyboard, so SDL is called only when focus appears or goes.
void EventPump::SyncTextInput() {
    const bool want = EventSystem::focusedField() != nullptr;
    if (want == textInput_) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    textInput_ = want;
}

void EventPump::Opened() {
    SDL_PumpEvents();
    SDL_Event e;
    // Takes window events alone; touches and keys already waiting stay queued for Pump.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1)
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
    redraw_ = false;
}

void EventPump::Handle(const SDL_Event& e, Scene& scene) {
    const bool modal = input_.overlay().modal;
    switch (e.type) {
        case SDL_QUIT:
            // Closing the last window can bring both a close event and a quit; closed_ lets
            // scene.Quit run for the first only.
            if (!closed_) scene.Quit();
            closed_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::SetPaused(PauseReason::Background, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetPaused(PauseReason::Background, false);
            break;
        case SDL_WINDOWEVENT:
            // Leaving the app is minimising it, not clicking another window: a player who looks
            // at another window has not left, and must not come back to a resume's interstitial.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                Application::SetPaused(PauseReason::Background, true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                Application::SetPaused(PauseReason::Background, false);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            // Focus and the pointer coming or going leave the picture intact; other window events
            // may not, so they ask for a redraw.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE)
                redraw_ = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && !closed_) {
                scene.Quit();
                closed_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events under this id; they are skipped because
            // the finger cases handle them.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.MouseDown(FromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                input_.MouseMove(FromWindow(e.motion.x, e.motion.y));
                UpdateCursor(scene, FromWindow(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input_.MouseUp(FromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            input_.Wheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 across the window: 0.5 on a screen 1600 wide is
            // 800.
            const Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                         e.tfinger.y * static_cast<float>(Screen::height())};
            if (e.type == SDL_FINGERDOWN)
                input_.FingerDown(e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                input_.FingerMove(e.tfinger.fingerId, p);
            else
                input_.FingerUp(e.tfinger.fingerId, p);
            break;
        }
        case SDL_TEXTINPUT:
            if (modal) break;
            if (InputField* f = EventSystem::focusedField()) {
                // The committed text replaces the one being composed; left in place, both would
                // show.
                f->composition.clear();
                f->Type(e.text.text);
            }
            break;
        case SDL_TEXTEDITING:
            if (InputField* f = EventSystem::focusedField()) f->composition = e.edit.text;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            InputField* typing = EventSystem::focusedField();
            if (down && typing && !modal && e.key.keysym.sym == SDLK_v &&
                (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
                // A paste: the clipboard's text is typed into the field as it is.
                char* text = SDL_GetClipboardText();
                if (text && *text) typing->Type(text);
                SDL_free(text);
                break;
            }
            const std::optional<KeyCode> key = EngineKey(e.key.keysym.sym);
            if (!key) break;
            // Key runs for presses and releases alike, being the first operand. Only when it
            // returns false does a press of Backspace delete in the field; letters need nothing
            // here, as they arrive as SDL_TEXTINPUT.
            if (!input_.Key(*key, down, (e.key.keysym.mod & KMOD_SHIFT) != 0, typing != nullptr) && down && typing &&
                !modal && *key == KeyCode::Backspace)
                typing->Backspace();
            break;
        }
        default:
            break;
    }
}

}  // namespace eng::sdl
