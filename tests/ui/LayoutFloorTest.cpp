// Every screen of the game at the smallest phone it is made for: no text a player must squint at,
// no button a fingertip misses, and no two buttons whose pressable areas meet.
#include <algorithm>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "engine/gl/HostOverlay.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "tests/shop/GameSceneFixture.h"

namespace {

// A 360 x 640 CSS px phone: a canvas unit is a third of a CSS pixel.
constexpr int kPhoneW = 360, kPhoneH = 640;
constexpr float kMinTextPx = 12, kMinPressPx = 44;

std::string PathOf(const eng::GameObject& o) {
    std::string path = o.name();
    for (const eng::GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Everything under the canvas, shown or not: each panel is checked as it would show.
void Collect(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) Collect(*c, out);
}

// The panel an object belongs to: the canvas's child above it.
const eng::GameObject* PanelOf(const eng::GameObject& o) {
    const eng::GameObject* at = &o;
    while (at->parent() && at->parent()->parent()) at = at->parent();
    return at;
}

// The menu's tab pages (a module each, the settings) show one at a time.
std::string TabPageOf(const eng::GameObject& o) {
    const std::string path = PathOf(o);
    for (const char* page : {"Canvas/MenuUI/Modules/", "Canvas/MenuUI/SettingPage/"})
        if (path.rfind(page, 0) == 0) {
            const size_t end = path.find('/', std::string(page).size());
            return path.substr(0, end);
        }
    return "";
}

bool Nested(const eng::GameObject& a, const eng::GameObject& b) {
    for (const eng::GameObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const eng::GameObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

bool Pressable(const eng::GameObject& o) { return o.GetComponent<eng::Button>() || o.GetComponent<eng::Toggle>(); }

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LayoutFloorTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        eng::Screen::SetSize(kPhoneW, kPhoneH);
        LoadGame();
        World().Tick();  // the shop makes its cells before its first frame
        canvas = World().Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        Collect(*canvas, objects);
    }
    void TearDown() override {
        eng::Screen::SetSafeInsets({});
        eng::Screen::SetSize(1080, 1920);
        GameSceneFixture::TearDown();
    }
    float PixelsPerUnit() const { return canvas->GetComponent<eng::Canvas>()->scaleFactor(); }

    eng::GameObject* canvas = nullptr;
    std::vector<eng::GameObject*> objects;
};

TEST_F(LayoutFloorTest, NoTextUnderTwelvePixelsOnA360WidePhone) {
    std::ostringstream small;
    int labels = 0;
    for (const eng::GameObject* o : objects)
        if (const auto* label = o->GetComponent<eng::Label>()) {
            ++labels;
            const float px = static_cast<float>(label->fontSize) * PixelsPerUnit();
            if (px < kMinTextPx - 1e-3f) small << "\n  " << PathOf(*o) << " \"" << label->text << "\": " << px << " px";
        }
    EXPECT_GT(labels, 100);
    EXPECT_TRUE(small.str().empty()) << "text under " << kMinTextPx << " px:" << small.str();
}

TEST_F(LayoutFloorTest, EveryButtonTakesAFingertipAndNoTwoPressableAreasMeet) {
    std::vector<const eng::GameObject*> buttons;
    std::ostringstream faults;
    for (const eng::GameObject* o : objects) {
        if (!Pressable(*o)) continue;
        const eng::Rect area = eng::EventSystem::PressArea(*o);
        const float w = area.width * PixelsPerUnit(), h = area.height * PixelsPerUnit();
        if (w < kMinPressPx || h < kMinPressPx) faults << "\n  " << PathOf(*o) << " presses " << w << "x" << h << " px";
        buttons.push_back(o);
    }
    EXPECT_GT(buttons.size(), 30u);
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const eng::GameObject &a = *buttons[i], &b = *buttons[j];
            const std::string pageA = TabPageOf(a), pageB = TabPageOf(b);
            if (PanelOf(a) != PanelOf(b) || Nested(a, b) || (!pageA.empty() && !pageB.empty() && pageA != pageB))
                continue;
            if (Overlap(eng::EventSystem::PressArea(a), eng::EventSystem::PressArea(b)))
                faults << "\n  " << PathOf(a) << " meets " << PathOf(b);
        }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
}

// The age note stands over the dimmed start screen without covering a word or a button of it:
// not the login's title, not the menu's title or top bar beneath the dim.
TEST_F(LayoutFloorTest, TheAgeNoteCoversNoTextNorButtonOfTheStartScreen) {
    eng::GameObject* note = World().FindIncludingInactive("AgeNote");
    ASSERT_NE(note, nullptr);
    note->SetActive(true);
    const eng::Rect noteRect = note->GetComponent<eng::RectTransform>()->CanvasRect();
    // What the login's dialog hides anyway is not covered by the note.
    const eng::Rect dialog = World().Find("Canvas/LoginPanel/Dialog")->GetComponent<eng::RectTransform>()->CanvasRect();
    std::ostringstream covered;
    for (const eng::GameObject* o : objects) {
        if (Nested(*o, *note) || !(o->GetComponent<eng::Label>() || Pressable(*o))) continue;
        const std::string path = PathOf(*o);
        if (path.rfind("Canvas/LoginPanel/", 0) != 0 && path.rfind("Canvas/MenuUI/", 0) != 0) continue;
        if (!o->activeInHierarchy() && path.rfind("Canvas/MenuUI/SignInBtn", 0) != 0) continue;
        const auto* label = o->GetComponent<eng::Label>();
        if (label && label->text.empty()) continue;
        const eng::Rect r = o->GetComponent<eng::RectTransform>()->CanvasRect();
        if (path.rfind("Canvas/MenuUI/", 0) == 0 && Overlap(r, dialog)) continue;
        if (Overlap(noteRect, r)) covered << "\n  " << path;
    }
    EXPECT_TRUE(covered.str().empty()) << "the age note covers:" << covered.str();
}

// A phone's notch, camera cut-out and home indicator: every button's pressable area and every
// text of every panel stays inside the safe area, as does the channel's banner, while the
// backdrops still reach the screen's edges.
TEST_F(LayoutFloorTest, NothingPressedOrReadLiesUnderTheSystemsEdges) {
    const struct {
        int w, h;
        eng::ScreenInsets insets;
    } phones[] = {
        {1170, 2532, {0, 141, 0, 102}},  // a notch above, a home indicator below
        {1080, 2400, {0, 110, 0, 0}},    // a camera hole in the status bar
        {1080, 1920, {0, 72, 0, 126}},   // a status bar and three-button navigation
        {1840, 2208, {96, 0, 96, 0}},    // an unfolded foldable, its bars at the sides
        {2400, 1080, {132, 0, 0, 63}},   // a tablet held sideways, the cut-out on the left
    };
    for (const auto& phone : phones) {
        eng::Screen::SetSize(phone.w, phone.h);
        eng::Screen::SetSafeInsets(phone.insets);
        const eng::ScreenInsets& i = phone.insets;
        const eng::Rect safe{i.left, i.top, phone.w - i.left - i.right, phone.h - i.top - i.bottom};
        const auto& layout = *canvas->GetComponent<eng::Canvas>();
        auto inside = [&](const eng::Rect& r) {
            const eng::Vec2 a = layout.CanvasToScreen({r.x, r.y + r.height});
            const eng::Vec2 b = layout.CanvasToScreen({r.x + r.width, r.y});
            return a.x >= safe.x - 0.5f && a.y >= safe.y - 0.5f && b.x <= safe.x + safe.width + 0.5f &&
                   b.y <= safe.y + safe.height + 0.5f;
        };
        // What a scroll view shows of it: a card scrolled out of the skin strip is not on screen.
        auto shown = [](const eng::GameObject& o, eng::Rect r) {
            for (const eng::GameObject* p = o.parent(); p; p = p->parent()) {
                if (!p->GetComponent<eng::ScrollRect>()) continue;
                const eng::Rect v = p->GetComponent<eng::RectTransform>()->CanvasRect();
                const float x0 = std::max(r.x, v.x), y0 = std::max(r.y, v.y);
                const float x1 = std::min(r.x + r.width, v.x + v.width), y1 = std::min(r.y + r.height, v.y + v.height);
                r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            return r;
        };
        std::ostringstream outside;
        for (const eng::GameObject* o : objects) {
            const auto* label = o->GetComponent<eng::Label>();
            if (Pressable(*o)) {
                const eng::Rect r = shown(*o, eng::EventSystem::PressArea(*o));
                if (r.width > 0 && !inside(r)) outside << "\n  button " << PathOf(*o);
            }
            if (label && label->color.a > 0) {  // the toast rests unseen far off
                const eng::Rect r = shown(*o, o->GetComponent<eng::RectTransform>()->CanvasRect());
                if (r.width > 0 && !inside(r)) outside << "\n  text " << PathOf(*o);
            }
        }
        const eng::gl::OverlayLayout overlay = eng::gl::LayoutOverlay(phone.w, phone.h, true, 2);
        for (const eng::Rect& r : {overlay.banner, overlay.button, overlay.secondButton, overlay.links[0]})
            if (r.y + r.height > safe.y + safe.height + 0.5f || r.y < safe.y - 0.5f)
                outside << "\n  the channel's overlay";
        EXPECT_TRUE(outside.str().empty()) << phone.w << "x" << phone.h << ":" << outside.str();
    }
    eng::Screen::SetSafeInsets({});
}

// The window changes size during a run (a desktop window dragged, a phone unfolded, split
// screen): the run goes on, and the interface is laid out afresh for each size, its pause button
// on the screen and pressable where it now shows.
TEST_F(LayoutFloorTest, ASizeChangeMidRunLaysTheInterfaceOutAfreshAndTheRunGoesOn) {
    ConfirmLogin();
    if (Shown("Canvas/SignInPanel")) Tap("Canvas/SignInPanel/Dialog/SignInCloseBtn");
    auto* game = GameManager::_gameManager;
    ASSERT_NE(game, nullptr);
    game->PlayButton();
    ASSERT_EQ(game->gameState, GameState::Playing);
    eng::Input::SetKeyStick({0, 1});
    eng::GameObject* ball = World().Find("Player");
    ASSERT_NE(ball, nullptr);
    const eng::GameObject* pause = World().Find("Canvas/GamingUI/PauseBtn");
    ASSERT_NE(pause, nullptr);
    eng::GameObject* stick = nullptr;
    for (auto& root : World().roots())
        if (auto* j = root->GetComponentInChildren<eng::Joystick>(true)) stick = &j->gameObject();
    ASSERT_NE(stick, nullptr);
    for (const auto& [w, h] : {std::pair{1280, 800}, {800, 1280}, {2208, 1768}, {360, 640}}) {
        const float z = ball->transform().position().z;
        // A finger on the stick as the window changes: it lets go rather than jump on the new layout.
        const auto held = eng::EventSystem::ScreenCenter(*stick);
        ASSERT_TRUE(held);
        eng::Input::PointerDown(*held);
        World().Tick();
        ASSERT_TRUE(stick->GetComponent<eng::Joystick>()->dragging());
        eng::Screen::SetSize(w, h);
        EXPECT_FALSE(stick->GetComponent<eng::Joystick>()->dragging()) << w << "x" << h;
        eng::Input::PointerUp(*held);
        World().RunFrames(30);
        ASSERT_EQ(game->gameState, GameState::Playing) << w << "x" << h;
        EXPECT_GT(ball->transform().position().z, z) << "the run stopped at " << w << "x" << h;
        const auto at = eng::EventSystem::ScreenCenter(*pause);
        ASSERT_TRUE(at);
        EXPECT_TRUE(at->x > 0 && at->x < w && at->y > 0 && at->y < h) << w << "x" << h;
        EXPECT_TRUE(eng::EventSystem::PressableAt(World(), *at)) << w << "x" << h;
    }
    eng::Input::SetKeyStick({});
}

}  // namespace
