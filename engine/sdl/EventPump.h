#pragma once
// Turns SDL's events into the engine's input: the mouse or the first finger as the primary
// pointer, Escape as the back key, arrows and WASD as the key stick, text input for a focused
// field; minimising the window (or the host's background event) pauses the application, closing
// the window quits it. While a modal overlay is up, presses and keys go to it, not to the game.
#include <cstdint>
#include <utility>

#include "engine/Scene.h"
#include "engine/gl/HostInput.h"

struct SDL_Window;
union SDL_Event;

namespace eng::sdl {

using gl::HostOverlay;

class EventPump {
public:
    explicit EventPump(SDL_Window* window) : window_(window) {}

    // Handles every waiting event; false once the window was closed (the scene was told to quit).
    bool Pump(Scene& scene, const HostOverlay& overlay);
    // True once after the window was exposed, resized, shown or restored.
    bool TakeRedraw() { return std::exchange(redraw_, false); }
    // Before anything is drawn: what the window told of its own opening (shown, exposed) asks
    // for no redraw, as nothing was on it to lose; a size it tells is taken.
    void Opened();
    // Reads the drawable size into eng::Screen.
    void UpdateScreenSize();
    // The pointer shows a hand over what a press would reach, else the arrow.
    bool handCursor() const { return hand_; }

private:
    void Handle(const SDL_Event& e, Scene& scene);
    Vec2 FromWindow(int x, int y) const;
    void UpdateCursor(Scene& scene, Vec2 p);
    void SyncTextInput();

    SDL_Window* window_;
    bool closed_ = false;
    bool redraw_ = false;
    gl::HostInput input_;
    bool textInput_ = false;
    bool hand_ = false;
};

}  // namespace eng::sdl
