// The desktop host's events as the game sees them: what pauses it, and what a modal advert keeps
// from it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/sdl/EventPump.h"

namespace {

// Events go through SDL's real queue rather than straight into the pump, so a test covers the
// translation from SDL event to engine state.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's event queue must be up before a helper pushes to it; the events subsystem alone is
        // enough, so no window is opened.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        eng::Scene::ResetForTests();
        eng::Application::ResetForTests();
        eng::Input::ResetForTests();
    }
    void TearDown() override {
        eng::Application::ResetForTests();
        eng::Input::ResetForTests();
        SDL_Quit();
    }
    // Pushes one window event and pumps at once, so the pause state can be checked on the next
    // line.
    void Window(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        SDL_PushEvent(&e);
        pump.Pump(eng::Scene::Current(), overlay);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        pump.Pump(eng::Scene::Current(), overlay);
    }

    eng::sdl::EventPump pump{nullptr};
    eng::gl::HostOverlay overlay;
};

// Focus is changed once while running and once while minimised: losing it must not pause, and
// gaining it must not resume. RESTORED is what ends the Background pause.
TEST_F(EventPumpTest, MinimisingPausesAndRestoringResumesWhileFocusChangesDoNothing) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(eng::Application::isPaused());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(eng::Application::isPaused(eng::PauseReason::Background));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(eng::Application::isPaused());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(eng::Application::isPaused());
}

// Up goes down before the advert and is lifted under it. If the release were held back too, the
// key would stay stuck and keyStick().y would not return to 0.
TEST_F(EventPumpTest, UnderAModalAdvertKeysReachNothingButReleasesDo) {
    Key(SDLK_UP, true);
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Up));
    overlay.modal = true;
    Key(SDLK_ESCAPE, true);
    EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Escape));
    Key(SDLK_UP, false);
    EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::Up));
    EXPECT_EQ(eng::Input::keyStick().y, 0);
}

}  // namespace
