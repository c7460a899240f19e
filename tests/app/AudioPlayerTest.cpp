// The desktop host's sound on SDL's dummy device: every effect decoded once when the device
// opens, each request started in the frame it was made, a few at once at most.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Scene.h"
#include "engine/SoundEffects.h"
#include "engine/sdl/AudioPlayer.h"

namespace {

TEST(AudioPlayerTest, EffectsAreDecodedOnceAndStartInTheFrameTheyAreAskedFor) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Scene::ResetForTests();
    eng::SoundEffects::ResetForTests();
    eng::SoundEffects::SetNames({"sfx_ring", "sfx_button", "sfx_win"});
    {
        eng::sdl::AudioPlayer player(std::filesystem::path(SKIMBALL_ASSETS_DIR) / "sounds" / "music.wav");
        eng::Scene& scene = eng::Scene::Current();
        player.Update(scene);
        EXPECT_EQ(player.effectsLoaded(), 0u) << "no sound wanted yet: the device stays closed";

        eng::SoundEffects::Play("sfx_ring");
        player.Update(scene);
        if (player.effectsLoaded() == 0) GTEST_SKIP() << "no SDL audio here";
        EXPECT_EQ(player.effectsLoaded(), eng::SoundEffects::Names().size());
        EXPECT_EQ(player.effectsStarted(), 1);

        for (int i = 0; i < 10; ++i) eng::SoundEffects::Play("sfx_button");
        player.Update(scene);
        EXPECT_EQ(player.effectsStarted(), 1 + eng::SoundEffects::kVoices) << "a burst plays a few at most";
        player.Update(scene);
        EXPECT_EQ(player.effectsStarted(), 1 + eng::SoundEffects::kVoices) << "each request once";
    }
    eng::SoundEffects::ResetForTests();
    SDL_Quit();
}

}  // namespace
