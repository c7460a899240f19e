/*
 * Opens game controllers lazily, when a pulse is asked for, and keeps the handles between pulses;
 * each pulse first brings that list in line with what is plugged in, then rumbles every entry.
 */
#include "engine/sdl/ControllerRumble.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace eng::sdl {

namespace {
// 0xA000 is 40960 of 65535, about five eighths of full strength.
constexpr Uint16 kStrength = 0xA000;  // of 0xFFFF, both motors
constexpr Uint32 kPulseMs = 80;
}  // namespace

ControllerRumble::ControllerRumble() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Error(std::string("vibration: no game controllers: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
    // Handles are closed while the subsystem still runs; if it never started, Pulse opened none
    // and the list is empty.
    for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerRumble::OpenNewControllers() {
    // Unplugged controllers go first, so Pulse holds only attached ones.
    std::erase_if(open_, [](SDL_GameController* c) {
        if (SDL_GameControllerGetAttached(c)) return false;
        SDL_GameControllerClose(c);
        return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Device indices shift as controllers come and go; the instance id stays with one
        // connection, so it tells which are already open.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        const bool known = std::any_of(open_.begin(), open_.end(), [id](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        if (known) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            open_.push_back(c);
        } else {
            Log::Debug(std::string("vibration: cannot open controller ") + std::to_string(i) + ": " + SDL_GetError());
        }
    }
}

void ControllerRumble::Pulse() {
    if (!started_) return;
    OpenNewControllers();
    // A controller without motors says so; that is not worth a line per pulse.
    for (SDL_GameController* c : open_) SDL_GameControllerRumble(c, kStrength, kStrength, kPulseMs);
}

}  // namespace eng::sdl
