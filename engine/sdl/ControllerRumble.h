#pragma once
// The desktop's vibration: a short rumble of every connected game controller; without one,
// nothing. Controllers plugged in or out while the game runs are found at the next pulse.
#include <vector>

#include "engine/VibrationHost.h"

typedef struct _SDL_GameController SDL_GameController;

namespace eng::sdl {

class ControllerRumble : public VibrationHost {
public:
    // Starts SDL's game controllers; without them (logged) every pulse does nothing.
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Pulse() override;

private:
    void OpenNewControllers();

    bool started_ = false;
    std::vector<SDL_GameController*> open_;
};

}  // namespace eng::sdl
