// A whole pilot run drawn by the real host, every frame read back: the camera must never sit in
// or behind something that fills the view, and the ball must show in every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cstdio>
#include <vector>

#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "race/Pilot.h"
#include "tests/support/GameWorld.h"

// Mesa's software driver keeps a few allocations to the end: leak checks are for our code.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kWidth = 180, kHeight = 320;

// Share of the frame taken by its most common colour, to 16 levels a channel.
float LargestColourShare(const eng::sdl::RgbaImage& image) {
    std::vector<int> counts(4096);
    const size_t n = image.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4];
    }
    return static_cast<float>(*std::max_element(counts.begin(), counts.end())) / static_cast<float>(n);
}

// Pixels of the ball's test colour (magenta, lit or seen through something translucent).
int BallPixels(const eng::sdl::RgbaImage& image) {
    int count = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const int r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
        count += r > g + 50 && b > g + 50;
    }
    return count;
}

TEST(CameraView, NoFrameOfAPilotRunIsOneColourAndTheBallAlwaysShows) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::ResetWorld();
    eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
    eng::PlayerPrefs::SetInt("fly_gaming", 1);  // the name was confirmed: no login panel
    eng::Screen::SetSize(kWidth, kHeight);
    eng::sdl::HostOptions ho;
    ho.width = kWidth;
    ho.height = kHeight;
    ho.vsync = false;
    ho.audio = false;
    auto host = eng::sdl::SdlHost::Create(ho);
    if (!host) GTEST_SKIP() << "no GL context here";
    testsupport::LoadGame();
    eng::Scene& scene = eng::Scene::Current();
    scene.Tick();
    GameManager* gm = GameManager::_gameManager;
    ASSERT_NE(gm, nullptr);
    // The ball in a colour nothing else on the track has.
    eng::GameObject* model = scene.Find("Player/Model");
    ASSERT_NE(model, nullptr);
    auto* look = model->GetComponent<eng::MeshRenderer>();
    look->material->mainTexture.clear();
    look->material->color = {1, 0, 1, 1};
    gm->PlayButton();

    Pilot pilot(scene);
    float worstShare = 0;
    int worstFrame = -1, fewestBall = kWidth * kHeight, hiddenFrame = -1, frames = 0;
    while (gm->gameState == GameState::Playing && frames < 200 * 60) {
        eng::Input::SetKeyStick(pilot.Steer());
        scene.Tick();
        ++frames;
        host->Draw(scene, {}, eng::FrameMode::EveryFrame);
        const auto image = host->ReadPixels();
        host->Present();
        const float share = LargestColourShare(image);
        if (share > worstShare) worstShare = share, worstFrame = frames;
        const int ball = BallPixels(image);
        if (ball < fewestBall) fewestBall = ball, hiddenFrame = frames;
        if (share > 0.9f || ball < 40) {
            static int kept = 0;
            if (kept++ < 3)
                eng::sdl::WritePng(::testing::TempDir() + "camera_view_" + std::to_string(frames) + ".png", image);
        }
    }
    eng::Input::SetKeyStick({});
    std::printf("camera view: %d frames, worst one-colour share %.2f at frame %d, fewest ball pixels %d at %d\n",
                frames, worstShare, worstFrame, fewestBall, hiddenFrame);
    EXPECT_NE(gm->gameState, GameState::Playing) << "the run did not end";
    EXPECT_LE(worstShare, 0.9f) << "frame " << worstFrame << " is nearly one colour";
    EXPECT_GE(fewestBall, 40) << "the ball is hidden in frame " << hiddenFrame;
}

}  // namespace
