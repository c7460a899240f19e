// The desktop's text with its real font: one face serves every size and style in turn, and makes
// the very pixels a face opened for that size alone makes; a twin on another thread makes them too.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/TtfRasteriser.h"

namespace {

TEST(TtfRasteriser, SizesAndStylesMadeInTurnAreThoseMadeAlone) {
    eng::sdl::TtfRasteriser shared("");
    if (!shared.Available()) GTEST_SKIP() << "no Chinese font here";
    struct Text {
        const char* utf8;
        int size;
        bool bold;
    };
    // Sizes up and down, the same size in both styles, and a size met again after others.
    const Text texts[] = {{"贴地飞球", 45, true},  {"每局 10", 12, false},       {"开始游戏", 30, true},
                          {"开始游戏", 30, false}, {"跳跳糖\n第2天", 32, false}, {"贴地飞球", 12, true},
                          {"X1 1.07K", 45, true}};
    for (const Text& t : texts) {
        SCOPED_TRACE(std::string(t.utf8) + " at " + std::to_string(t.size) + (t.bold ? " bold" : ""));
        eng::sdl::TtfRasteriser alone("");
        const auto together = shared.Render(t.utf8, t.size, t.bold), apart = alone.Render(t.utf8, t.size, t.bold);
        ASSERT_TRUE(together && apart);
        EXPECT_EQ(together->width, apart->width);
        EXPECT_EQ(together->height, apart->height);
        EXPECT_TRUE(together->pixels == apart->pixels);
        EXPECT_EQ(shared.Measure(t.utf8, t.size, t.bold), alone.Measure(t.utf8, t.size, t.bold));
    }
}

TEST(TtfRasteriser, ATwinOnAnotherThreadMakesWhatItsOriginalMakes) {
    eng::sdl::TtfRasteriser original("");
    if (!original.Available()) GTEST_SKIP() << "no Chinese font here";
    ASSERT_TRUE(original.Render("开始", 30, false));
    auto twin = original.Twin();
    ASSERT_TRUE(twin);
    const std::vector<std::string> texts{"贴地飞球", "每天来领一次，断签也不清零", "X1 1.07K", "跳跳糖\n第2天"};
    // Both at work at once, each on its own face.
    std::vector<std::optional<eng::gl::RgbaImage>> made;
    std::thread worker([&] {
        for (const std::string& t : texts) made.push_back(twin->Render(t, 36, true));
    });
    std::vector<std::optional<eng::gl::RgbaImage>> here;
    for (const std::string& t : texts) here.push_back(original.Render(t, 36, true));
    worker.join();
    ASSERT_EQ(made.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_TRUE(made[i] && here[i]);
        EXPECT_EQ(made[i]->width, here[i]->width);
        EXPECT_TRUE(made[i]->pixels == here[i]->pixels);
    }
}

}  // namespace
