// The demo scene drawn offscreen by the real host: the PNG must show a picture and the title's
// text where the title label is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/DemoScene.h"
#include "engine/sdl/Png.h"

namespace {

// With the located font, and with a --font that is no font (refused, the located one used).
class Screenshot : public ::testing::TestWithParam<bool> {};

TEST_P(Screenshot, DemoSceneShowsItsTitle) {
    const bool badFont = GetParam();
    const std::filesystem::path out =
        std::filesystem::path(SKIMBALL_TEST_OUT) / (badFont ? "demo_bad_font.png" : "demo_screenshot.png");
    std::filesystem::remove(out);
    std::string fontArg;
    if (badFont) {
        std::ofstream(out.string() + ".ttf") << "not a font at all\n";
        fontArg = " --font " + out.string() + ".ttf";
    }
    // Mesa's software driver keeps a few allocations to the end: leak checks are for our code.
    const std::string cmd =
        std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + SKIMBALL_EXE +
        " --demo --frames 5 --size 540x960 --prefs " + (out.string() + ".db") + " --log " + out.string() +
        ".log --screenshot " + out.string() + fontArg + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto image = eng::sdl::ReadPng(out);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);

    auto pixel = [&](int x, int y) {
        return &image->pixels[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
    };
    std::set<uint32_t> colours;
    for (int y = 0; y < 960; y += 7)
        for (int x = 0; x < 540; x += 7) {
            const uint8_t* p = pixel(x, y);
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is nearly one colour";

    // The canvas maps 1:2 at this size; the label box in screen pixels, y down.
    const float s = 0.5f;
    const int x0 = int(app::kDemoTitleX * s), x1 = int((app::kDemoTitleX + app::kDemoTitleW) * s);
    const int y0 = int((1920 - app::kDemoTitleY - app::kDemoTitleH) * s), y1 = int((1920 - app::kDemoTitleY) * s);
    auto near = [](uint8_t v, float want) { return std::abs(int(v) - int(want * 255)) < 40; };
    int text = 0, outsideText = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const uint8_t* p = pixel(x, y);
            const bool title = near(p[0], app::kDemoTitleColor.r) && near(p[1], app::kDemoTitleColor.g) &&
                               near(p[2], app::kDemoTitleColor.b);
            if (!title) continue;
            (x >= x0 && x < x1 && y >= y0 && y < y1 ? text : outsideText) += 1;
        }
    EXPECT_GT(text, 800) << "too few title-coloured pixels in the title box";
    EXPECT_LT(text, (x1 - x0) * (y1 - y0) / 2) << "the title box is filled, not lettered";
    if (badFont) {
        std::ifstream log(out.string() + ".log");
        const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("[error] text: --font " + out.string() + ".ttf is not a font"), std::string::npos) << all;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Screenshot, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RefusedFontFile" : "LocatedFont"; });

}  // namespace
