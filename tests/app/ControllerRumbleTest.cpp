// The desktop's vibration on a virtual game controller: SDL hands its rumble to our callback.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/sdl/ControllerRumble.h"

namespace {

// What SDL asked of one pad's motors: each start, and whether the last request was a stop.
struct Rumbles {
    int count = 0;
    Uint16 low = 0, high = 0;
    bool stopped = true;
};

int SDLCALL Rumble(void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Rumbles*>(userdata);
    r->stopped = low == 0 && high == 0;
    if (!r->stopped) {
        ++r->count;
        r->low = low;
        r->high = high;
    }
    return 0;
}

// SDL ends a rumble when its time is up (a new one with the same strength while it lasts only
// lengthens it), checked as the game pumps its events.
void WaitUntilStopped(const Rumbles& r) {
    for (int i = 0; i < 2000 && !r.stopped; ++i) {
        SDL_Delay(5);
        SDL_JoystickUpdate();
    }
    ASSERT_TRUE(r.stopped) << "the rumble never ended";
}

// A pad with the buttons and axes SDL needs to treat it as a game controller.
int AttachPad(Rumbles& rumbles) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &rumbles;
    desc.Rumble = Rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
}

TEST(ControllerRumbleTest, EveryConnectedControllerRumblesOncePerPulseAndAnUnpluggedOneNoMore) {
    eng::sdl::ControllerRumble rumble;
    rumble.Pulse();  // no controller: nothing happens

    Rumbles first, second;
    const int firstIndex = AttachPad(first);
    ASSERT_GE(firstIndex, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(firstIndex));
    rumble.Pulse();
    EXPECT_EQ(first.count, 1);
    EXPECT_GT(first.low, 0);
    EXPECT_GT(first.high, 0);
    WaitUntilStopped(first);

    const int secondIndex = AttachPad(second);
    ASSERT_GE(secondIndex, 0) << SDL_GetError();
    rumble.Pulse();
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(second.count, 1) << "plugged in while the game runs";
    WaitUntilStopped(first);
    WaitUntilStopped(second);

    ASSERT_EQ(SDL_JoystickDetachVirtual(firstIndex), 0) << SDL_GetError();
    rumble.Pulse();
    EXPECT_EQ(first.count, 2);
    EXPECT_EQ(second.count, 2);
}

}  // namespace
