// The desktop window itself: it wears the game's icon.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Resources.h"
#include "engine/sdl/SdlHost.h"

namespace {

TEST(Window, WearsTheGameIcon) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
    eng::sdl::HostOptions ho;
    ho.audio = false;
    ho.vsync = false;
    auto host = eng::sdl::SdlHost::Create(ho);
    if (!host) GTEST_SKIP() << "no GL context here";
    EXPECT_TRUE(host->hasIcon());
}

}  // namespace
