#include "engine/sdl/EventPump.h"

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"

namespace eng::sdl {

namespace {

void TakeOverlayKey(const HostOverlay& overlay, SDL_Keycode k, bool shift) {
    if (k == SDLK_TAB)
        OverlayTakesKey(overlay, shift ? gl::OverlayKey::Previous : gl::OverlayKey::Next);
    else if (k == SDLK_RIGHT || k == SDLK_DOWN)
        OverlayTakesKey(overlay, gl::OverlayKey::Next);
    else if (k == SDLK_LEFT || k == SDLK_UP)
        OverlayTakesKey(overlay, gl::OverlayKey::Previous);
    else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE)
        OverlayTakesKey(overlay, gl::OverlayKey::Press);
}

}  // namespace

bool EventPump::Pump(Scene& scene, const HostOverlay& overlay) {
    SyncTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, scene, overlay);
    return !closed_;
}

void EventPump::UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

Vec2 EventPump::FromWindow(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {static_cast<float>(x) * static_cast<float>(Screen::width()) / static_cast<float>(ww > 0 ? ww : 1),
            static_cast<float>(y) * static_cast<float>(Screen::height()) / static_cast<float>(wh > 0 ? wh : 1)};
}

void EventPump::Press(Vec2 p, const HostOverlay& overlay) {
    if (OverlayTakesPress(overlay, p, Screen::width(), Screen::height())) {
        overlayGrab_ = true;
        return;
    }
    Input::PointerDown(p);
}

void EventPump::UpdateCursor(Scene& scene, const HostOverlay& overlay, Vec2 p) {
    const bool hand = overlay.modal ? OverlayPressableAt(overlay, p, Screen::width(), Screen::height())
                                    : EventSystem::PressableAt(scene, p);
    if (hand == hand_) return;
    hand_ = hand;
    // System cursors live as long as SDL; one of each is made once.
    static SDL_Cursor* const handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    static SDL_Cursor* const arrowCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (SDL_Cursor* c = hand ? handCursor : arrowCursor) SDL_SetCursor(c);
}

void EventPump::Move(Vec2 p) {
    if (!overlayGrab_) Input::PointerMove(p);
}

void EventPump::Release(Vec2 p) {
    if (overlayGrab_) {
        overlayGrab_ = false;
        return;
    }
    Input::PointerUp(p);
}

void EventPump::UpdateKeyStick() {
    const float x = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
    const float y = (up_ ? 1.0f : 0.0f) - (down_ ? 1.0f : 0.0f);
    Input::SetKeyStick({x, y});
}

void EventPump::SyncTextInput() {
    const bool want = EventSystem::focusedField() != nullptr;
    if (want == textInput_) return;
    if (want)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    textInput_ = want;
}

void EventPump::Handle(const SDL_Event& e, Scene& scene, const HostOverlay& overlay) {
    switch (e.type) {
        case SDL_QUIT:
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
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
                e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE)
                redraw_ = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && !closed_) {
                scene.Quit();
                closed_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Press(FromWindow(e.button.x, e.button.y), overlay);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Move(FromWindow(e.motion.x, e.motion.y));
                UpdateCursor(scene, overlay, FromWindow(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Release(FromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            if (!overlay.modal)
                Input::Wheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                         e.tfinger.y * static_cast<float>(Screen::height())};
            if (e.type == SDL_FINGERDOWN && finger_ < 0) {
                finger_ = e.tfinger.fingerId;
                Press(p, overlay);
            } else if (e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERMOTION) Move(p);
                if (e.type == SDL_FINGERUP) {
                    Release(p);
                    finger_ = -1;
                }
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (overlay.modal) break;
            if (InputField* f = EventSystem::focusedField()) {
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
            // Under an advert keys reach only its buttons; releases still go through so no key sticks.
            if (down && overlay.modal) {
                TakeOverlayKey(overlay, e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            }
            const bool typing = EventSystem::focusedField() != nullptr;
            const SDL_Keycode k = e.key.keysym.sym;
            auto key = [&](KeyCode code) { down ? Input::KeyDown(code) : Input::KeyUp(code); };
            auto stick = [&](bool& flag, KeyCode code) {
                key(code);
                flag = down;
                UpdateKeyStick();
            };
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                key(KeyCode::Escape);
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                key(KeyCode::Return);
            else if (k == SDLK_TAB)
                key(KeyCode::Tab);
            else if (k == SDLK_LSHIFT || k == SDLK_RSHIFT)
                key(KeyCode::Shift);
            else if (down && typing && k == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
                // A paste: the clipboard's text is typed into the field as it is.
                char* text = SDL_GetClipboardText();
                if (text && *text) EventSystem::focusedField()->Type(text);
                SDL_free(text);
            } else if (k == SDLK_BACKSPACE) {
                key(KeyCode::Backspace);
                if (down && typing) EventSystem::focusedField()->Backspace();
            } else if (k == SDLK_SPACE && !typing)
                key(KeyCode::Space);
            else if (k == SDLK_LEFT)
                stick(left_, KeyCode::Left);
            else if (k == SDLK_RIGHT)
                stick(right_, KeyCode::Right);
            else if (k == SDLK_UP)
                stick(up_, KeyCode::Up);
            else if (k == SDLK_DOWN)
                stick(down_, KeyCode::Down);
            else if (!typing && k == SDLK_a)
                stick(left_, KeyCode::A);
            else if (!typing && k == SDLK_d)
                stick(right_, KeyCode::D);
            else if (!typing && k == SDLK_w)
                stick(up_, KeyCode::W);
            else if (!typing && k == SDLK_s)
                stick(down_, KeyCode::S);
            else if (!typing && k == SDLK_p)
                key(KeyCode::P);
            break;
        }
        default:
            break;
    }
}

}  // namespace eng::sdl
