// The publisher's tall texts with the desktop's real font: made in blocks they are the very pixels
// of the text made whole; the times of both are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/Resources.h"
#include "engine/gl/TextBlocks.h"
#include "engine/sdl/TtfRasteriser.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

TEST(PolicyText, BlocksOfThePolicyAreItsPixelsMadeWhole) {
    eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
    // Each way with its own font, so neither finds the other's glyphs made.
    eng::sdl::TtfRasteriser font(""), fresh("");
    if (!font.Available()) GTEST_SKIP() << "no Chinese font here";
    // A part of the policy: the whole takes long under the sanitizers, and blocks only see lines.
    const std::string all = eng::Resources::LoadText("隐私政策_Varlo");
    const std::string text = all.substr(0, all.find('\n', 6000));
    constexpr int kSize = 18, kWidth = 440;

    const auto wholeStart = Clock::now();
    const std::string wrapped = eng::gl::WrapText(font, text, kSize, false, kWidth);
    const double wrapMs = Ms(wholeStart);
    const auto whole = font.Render(wrapped, kSize, false);
    const double wholeMs = Ms(wholeStart);
    ASSERT_TRUE(whole);

    eng::gl::TextBlocks blocks(text, kSize, false, kWidth);
    std::vector<eng::gl::RgbaImage> made;
    double firstMs = 0;
    while (!blocks.done()) {
        const auto start = Clock::now();
        auto b = blocks.Next(fresh, 48);
        if (made.empty()) firstMs = Ms(start);
        ASSERT_TRUE(b);
        made.push_back(std::move(*b));
    }
    ASSERT_GT(made.size(), 2u);
    int top = 0, width = 0;
    for (const auto& b : made) width = std::max(width, b.width);
    EXPECT_EQ(width, whole->width);
    for (const auto& b : made) {
        for (int y = 0; y < b.height; ++y) {
            ASSERT_LT(top + y, whole->height);
            const auto* row = &whole->pixels[static_cast<size_t>(top + y) * static_cast<size_t>(whole->width) * 4];
            ASSERT_TRUE(std::equal(row, row + b.width * 4, &b.pixels[static_cast<size_t>(y) * b.width * 4]))
                << "row " << top + y << " differs";
        }
        top += b.height;
    }
    EXPECT_EQ(top, whole->height) << "the blocks stack to another height";
    std::printf("policy text, %zu bytes: made whole %.1f ms (wrapping %.1f ms), first block of %zu %.1f ms\n",
                text.size(), wholeMs, wrapMs, made.size(), firstMs);
}

}  // namespace
