// The real screens drawn offscreen by the executable: each PNG must hold a picture, and the
// label a player reads there in its own colour inside the label's rectangle. The rectangles come
// from the game scene itself, built in this process at the screenshot's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/Png.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKInterface.h"
#include "tests/e2e/Play.h"

namespace {

struct Screen {
    const char* name;
    const char* script;
    int frames;         // -1: the script quits
    const char* label;  // path of the label object from the root "Canvas"
    const char* text;   // what the label must say in the scene
    int width = 540, height = 960;
    bool backdrop = false;  // a dimming backdrop is up: it must reach the window's edges
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class Screens : public ::testing::TestWithParam<Screen> {
protected:
    static void SetUpTestSuite() {
        eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        NimboSDKInterface::UseDefault();
        eng::Screen::SetSize(540, 960);
        eng::Scene& world = eng::Scene::Current();
        scene::RegisterGameScene(world);
        world.LoadScene(scene::kGameScene);
    }
};

TEST_P(Screens, ShowThePictureAndTheLabel) {
    const Screen s = GetParam();
    const int width = s.width, height = s.height;
    // The scene's layout maps to this window size as the game's does.
    eng::Screen::SetSize(width, height);
    e2e::Player p;
    const std::filesystem::path png = p.dir() / (std::string(s.name) + ".png");
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> args{"--sdk",        "default",   "--seed",   "7",
                                  "--size",       size,        "--script", p.Script(s.script).string(),
                                  "--screenshot", png.string()};
    if (s.frames > 0) args.insert(args.end(), {"--frames", std::to_string(s.frames)});
    // Mesa's software driver keeps a few allocations to the end: leak checks are for our code.
    const e2e::Launch l = p.Run(args, "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (l.Logged("window: none could be made")) GTEST_SKIP() << "no GL context here: " << l.command;
    ASSERT_EQ(l.status, 0) << l.command;
    EXPECT_TRUE(l.ScriptErrors().empty()) << l.ScriptErrors().front();
    const auto image = eng::sdl::ReadPng(png);
    ASSERT_TRUE(image) << "no screenshot " << png;
    ASSERT_EQ(image->width, width);
    ASSERT_EQ(image->height, height);
    auto pixel = [&](int x, int y) {
        return &image->pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
    };

    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; x += 7) {
            const uint8_t* c = pixel(x, y);
            colours.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 40u) << "the frame is nearly one colour";

    const std::string path = std::string("Canvas/") + s.label;
    eng::GameObject* object = eng::Scene::Current().Find(path);
    ASSERT_TRUE(object) << "no " << path << " in the scene";
    const auto* label = object->GetComponent<eng::Label>();
    const auto* rect = object->GetComponent<eng::RectTransform>();
    ASSERT_TRUE(label && rect && rect->canvas());
    EXPECT_EQ(label->text, s.text);
    // Canvas units, y up, to the PNG's pixels, y down.
    const eng::Rect r = rect->CanvasRect();
    const eng::Vec2 topLeft = rect->canvas()->CanvasToScreen({r.x, r.y + r.height});
    const eng::Vec2 bottomRight = rect->canvas()->CanvasToScreen({r.x + r.width, r.y});
    const int x0 = std::max(0, int(topLeft.x)), y0 = std::max(0, int(topLeft.y));
    const int x1 = std::min(width, int(bottomRight.x)), y1 = std::min(height, int(bottomRight.y));
    ASSERT_TRUE(x0 < x1 && y0 < y1);

    auto near = [](uint8_t v, float want) { return std::abs(int(v) - int(want * 255)) < 40; };
    int lettered = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* c = pixel(x, y);
            lettered += near(c[0], label->color.r) && near(c[1], label->color.g) && near(c[2], label->color.b);
        }
    // Bold glyphs cover about half of their em square; digits and Latin letters are half as wide.
    const float em = static_cast<float>(label->fontSize) * rect->canvas()->scaleFactor();
    float glyphs = 0;
    for (unsigned char ch : label->text)
        if (ch < 0x80)
            glyphs += 0.55f;
        else if (ch >= 0xC0)
            glyphs += 1;
    const int ink = static_cast<int>(glyphs * em * em);
    EXPECT_GT(lettered, ink * 3 / 10) << "too few label-coloured pixels in " << path << " (" << x0 << "," << y0 << ")-("
                                      << x1 << "," << y1 << ")";
    EXPECT_LT(lettered, (x1 - x0) * (y1 - y0) * 3 / 5) << path << " is filled, not lettered";

    if (!s.backdrop) return;
    // Outside the canvas's letterboxed area the backdrop dims the world just as inside it: the
    // window's edge band is as dark as the canvas's own edge next to it.
    const eng::Canvas& canvas = *rect->canvas();
    const eng::Vec2 o = canvas.screenOffset();
    auto brightness = [&](int x, int y) {
        const uint8_t* c = pixel(x, y);
        return std::max({int(c[0]), int(c[1]), int(c[2])});
    };
    const bool wide = o.x >= 8;
    ASSERT_TRUE(wide || o.y >= 8) << "no letterbox at this size";
    int bright = 0, samples = 0;
    for (int i = 0; i < 40; ++i) {
        const int along = (wide ? height : width) * (i + 1) / 42;
        const int x = wide ? 2 : along, y = wide ? along : 2;
        ++samples;
        bright += brightness(x, y) > 120;
    }
    EXPECT_LT(bright, samples / 10) << "the backdrop leaves the letterbox undimmed";
}

INSTANTIATE_TEST_SUITE_P(
    Game, Screens,
    ::testing::Values(
        Screen{"Login", "shot_login.txt", 30, "LoginPanel/Dialog/Title", "欢迎来到贴地飞球"},
        Screen{"LoginWide", "shot_login.txt", 30, "LoginPanel/Dialog/Title", "欢迎来到贴地飞球", 1280, 720, true},
        Screen{"LoginTall", "shot_login.txt", 30, "LoginPanel/Dialog/Title", "欢迎来到贴地飞球", 1080, 2400, true},
        Screen{"Menu", "shot_menu.txt", 90, "MenuUI/PlayBtn/Text", "开始"},
        Screen{"Race", "shot_race.txt", 360, "GamingUI/CoinsRow/Coins", "0"},
        Screen{"SignIn", "shot_signin.txt", 120, "SignInPanel/Dialog/Title", "每日签到", 720, 1280},
        Screen{"Pause", "shot_pause.txt", 200, "PausePanel/Dialog/Title", "已暂停", 720, 1280},
        Screen{"Win", "shot_win.txt", -1, "GameWinUI/WinTitle", "恭喜过关"},
        Screen{"Save", "shot_save.txt", 150, "SavePanel/Dialog/Title", "存档", 720, 1280},
        // A desktop window, a tablet upright, an unfolded foldable.
        Screen{"MenuLandscape", "shot_menu.txt", 90, "MenuUI/PlayBtn/Text", "开始", 1280, 800},
        Screen{"RaceTablet", "shot_race.txt", 360, "GamingUI/CoinsRow/Coins", "0", 800, 1280},
        Screen{"MenuFoldable", "shot_menu.txt", 90, "MenuUI/PlayBtn/Text", "开始", 2208, 1768}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A first launch through this script, shot at 540x960 after so many frames with this before the
// command; empty where no GL context can be made.
std::optional<eng::gl::RgbaImage> Shoot(e2e::Player& p, const std::string& name, const std::string& script, int frames,
                                        const std::string& env, bool everyFrame = false,
                                        const std::vector<std::string>& more = {}) {
    std::filesystem::remove(p.prefs());
    const std::filesystem::path png = p.dir() / (name + ".png");
    std::vector<std::string> args{"--sdk",        "default",    "--seed",   "7",
                                  "--size",       "540x960",    "--script", p.Script(script).string(),
                                  "--screenshot", png.string(), "--frames", std::to_string(frames)};
    // Measuring draws every frame on the way, not only the last.
    if (everyFrame) args.push_back("--frame-stats");
    args.insert(args.end(), more.begin(), more.end());
    const e2e::Launch l =
        p.Run(args, "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env);
    if (l.Logged("window: none could be made")) return std::nullopt;
    EXPECT_EQ(l.status, 0) << l.command;
    EXPECT_TRUE(l.ScriptErrors().empty()) << l.ScriptErrors().front();
    auto image = eng::sdl::ReadPng(png);
    EXPECT_TRUE(image) << "no screenshot " << png;
    return image;
}

// The policy panel opened and its text dragged up.
std::optional<eng::gl::RgbaImage> ShootPolicy(e2e::Player& p, const std::string& name, const std::string& env) {
    return Shoot(p, name, "shot_policy.txt", 200, env);
}

// Pixels where some channel differs by more than this.
int Differing(const eng::gl::RgbaImage& a, const eng::gl::RgbaImage& b, int by) {
    int n = 0;
    for (size_t at = 0; at + 3 < a.pixels.size() && at + 3 < b.pixels.size(); at += 4) {
        bool differs = false;
        for (size_t c = 0; c < 3; ++c) differs |= std::abs(a.pixels[at + c] - b.pixels[at + c]) > by;
        n += differs;
    }
    return n;
}

// The drawing's shortcuts (the still world's copy, the panels' layer, culled far faces, the light
// of flat meshes folded into their colour) must show what drawing everything afresh shows: on the
// still menu (from the copy and the layer) and in a race drawn frame by frame from that menu on
// (the copy given up as the camera moves), on a menu whose tabs changed over the layer (patched
// where they changed), with the sign-in opened over it again (drawn over the layer) and closed
// again (the menu back from the layer's spare), and deep in
// a walled tier's race, where floors lie over floors and walls stand on them (the floors cut to
// what shows, floors and boxes shaded in one colour a face).
TEST(Shortcuts, ShowWhatDrawingAfreshShows) {
    struct Case {
        const char* name;
        const char* script;
        int frames;
        bool everyFrame;
        std::vector<std::string> more;
    };
    for (const Case& c :
         {Case{"menu", "shot_menu.txt", 120, false, {}}, Case{"race", "shot_race.txt", 200, true, {}},
          Case{"tabs", "shot_tabs.txt", 160, true, {}}, Case{"signin", "shot_signin_again.txt", 260, true, {}},
          Case{"signin_closed", "shot_signin_closed.txt", 300, true, {}},
          Case{"walls", "shot_race.txt", 900, true, {"--tier", "3"}}}) {
        e2e::Player p;
        const auto fast = Shoot(p, std::string(c.name) + "_fast", c.script, c.frames, "", c.everyFrame, c.more);
        if (!fast) GTEST_SKIP() << "no GL context here";
        const auto plain =
            Shoot(p, std::string(c.name) + "_plain", c.script, c.frames, "SKIMBALL_DRAW=plain", c.everyFrame, c.more);
        ASSERT_TRUE(fast && plain);
        ASSERT_EQ(fast->pixels.size(), plain->pixels.size());
        // A silhouette pixel or two may round the other way.
        EXPECT_LE(Differing(*fast, *plain, 16), 540 * 960 / 2000) << c.name;
    }
}

// A paced window draws a frame only when it would differ from the one on screen: an idle menu
// is drawn a few times, not sixty times a second.
TEST(StillScreen, AnIdleMenuIsNotDrawnAgain) {
    e2e::Player p;
    const e2e::Launch l =
        p.Run({"--sdk", "default", "--seed", "7", "--script", p.Script("shot_menu.txt").string(), "--frames", "240"},
              "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (l.Logged("window: none could be made")) GTEST_SKIP() << "no GL context here: " << l.command;
    ASSERT_EQ(l.status, 0) << l.command;
    long drawn = -1, passes = -1;
    for (const auto& line : l.log)
        if (std::sscanf(line.c_str(), "[debug] window: drew %ld of %ld display frames", &drawn, &passes) == 2) break;
    ASSERT_GT(passes, 100) << l.command;
    EXPECT_GE(drawn, 1);
    EXPECT_LT(drawn * 4, passes) << drawn << " of " << passes << " frames drawn on a still menu";
}

// A frame that builds a scene, or would make much new text, keeps the last picture and the next
// draws: over a run won and collected (the scene built again) a few frames wait, never a stretch.
TEST(StillScreen, AWholeRunWaitsAFewFramesAtMost) {
    e2e::Player p;
    const e2e::Launch l = p.Run({"--sdk", "default", "--seed", "7", "--frame-stats", "--script",
                                 p.Script("win_collect.txt", {{"@COLLECT@", "WinCollectBtn"}}).string()},
                                "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    if (l.Logged("window: none could be made")) GTEST_SKIP() << "no GL context here: " << l.command;
    ASSERT_EQ(l.status, 0) << l.command;
    EXPECT_TRUE(l.ScriptErrors().empty()) << l.ScriptErrors().front();
    EXPECT_EQ(l.Int("switch_terrain"), 1) << "the run was not collected";
    long drawn = -1, passes = -1;
    for (const auto& line : l.log)
        if (std::sscanf(line.c_str(), "[debug] window: drew %ld of %ld display frames", &drawn, &passes) == 2) break;
    ASSERT_GT(passes, 1000) << l.command;
    EXPECT_GE(passes - drawn, 1) << "the frame that built the scene again was drawn too";
    EXPECT_LE(passes - drawn, 12) << drawn << " of " << passes << " frames drawn";
}

// The policy text, scrolled: lettered inside its view, and not a pixel of it below, where the
// dialog goes on towards the banner.
TEST(PolicyScreen, TheTextShowsOnlyInsideItsView) {
    eng::Screen::SetSize(540, 960);
    e2e::Player p;
    const auto image = ShootPolicy(p, "policy", "");
    if (!image) GTEST_SKIP() << "no GL context here";

    // The scene's own layout at this size, built here.
    eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
    eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    NimboSDKInterface::UseDefault();
    eng::Scene::ResetForTests();
    eng::Scene& world = eng::Scene::Current();
    scene::RegisterGameScene(world);
    world.LoadScene(scene::kGameScene);
    eng::GameObject* panel = world.FindIncludingInactive("PrivacyPolicyPanel");
    ASSERT_NE(panel, nullptr);
    const auto* view = panel->transform().Find("Dialog/Viewport")->gameObject().GetComponent<eng::RectTransform>();
    const auto* dialog = panel->transform().Find("Dialog")->gameObject().GetComponent<eng::RectTransform>();
    ASSERT_TRUE(view && dialog && view->canvas());
    const eng::Canvas& canvas = *view->canvas();
    const eng::Rect v = view->CanvasRect(), d = dialog->CanvasRect();
    // Screen rows and columns, y down.
    const int x0 = int(canvas.CanvasToScreen({v.x, 0}).x) + 2,
              x1 = int(canvas.CanvasToScreen({v.x + v.width, 0}).x) - 8;
    const int viewTop = int(canvas.CanvasToScreen({0, v.y + v.height}).y) + 2;
    const int viewBottom = int(canvas.CanvasToScreen({0, v.y}).y);
    const int dialogBottom = int(canvas.CanvasToScreen({0, d.y}).y);
    ASSERT_LT(viewBottom + 6, dialogBottom - 6);
    auto white = [&](int x, int y) {
        const uint8_t* c = &image->pixels[(static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4];
        return c[0] > 200 && c[1] > 200 && c[2] > 200;
    };
    int inside = 0, below = 0;
    for (int x = x0; x < x1; ++x) {
        for (int y = viewTop; y < viewBottom - 2; ++y) inside += white(x, y);
        for (int y = viewBottom + 2; y < dialogBottom - 6; ++y) below += white(x, y);
    }
    EXPECT_GT(inside, 3000) << "the text is not drawn in its view";
    EXPECT_EQ(below, 0) << "the text runs out of its view";
}

}  // namespace

namespace {

// A GPU with small textures gets the tall policy text in bands: the picture must stay the one
// drawn from a single texture, without a gap where two bands meet.
TEST(PolicyScreen, TextInSmallBandsLooksTheSame) {
    eng::Screen::SetSize(540, 960);
    e2e::Player p;
    const auto whole = ShootPolicy(p, "whole", "");
    if (!whole) GTEST_SKIP() << "no GL context here";
    const auto banded = ShootPolicy(p, "banded", "SKIMBALL_TEXT_BAND=256");
    ASSERT_TRUE(whole && banded);
    ASSERT_EQ(whole->pixels.size(), banded->pixels.size());
    int differing = 0, worstRow = 0;
    for (int y = 0; y < 960; ++y) {
        int row = 0;
        for (int x = 0; x < 540; ++x) {
            const size_t at = (static_cast<size_t>(y) * 540 + static_cast<size_t>(x)) * 4;
            bool differs = false;
            for (size_t c = 0; c < 3; ++c) differs |= std::abs(whole->pixels[at + c] - banded->pixels[at + c]) > 24;
            row += differs;
        }
        differing += row;
        worstRow = std::max(worstRow, row);
    }
    EXPECT_LE(differing, 540 * 960 / 1000) << "the banded text differs from the whole one";
    EXPECT_LE(worstRow, 20) << "a row differs along the text: a seam between bands";
}

}  // namespace
