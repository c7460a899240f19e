// The menus played from the keyboard alone, in the real game scene.
#include <string>
#include <vector>

#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/RectTransform.h"
#include "tests/shop/GameSceneFixture.h"

namespace {

class KeyboardFocusTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        NimboSDKInterface::UseDefault();
    }
    static void Key(eng::KeyCode key) {
        eng::Input::KeyDown(key);
        World().Tick();
        eng::Input::KeyUp(key);
        World().Tick();
    }
    static eng::KeyboardFocus& Focus() {
        auto* f = World().FindObjectOfType<eng::KeyboardFocus>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    static std::string Focused() { return Focus().focused() ? Focus().focused()->name() : ""; }
    // The ring shows, around the focused button.
    static void ExpectRingAround(const std::string& name) {
        eng::GameObject& ring = Focus().gameObject();
        ASSERT_FALSE(ring.children().empty());
        EXPECT_TRUE(ring.children().front()->activeSelf()) << "the focus ring is hidden";
        const eng::Rect r = ring.GetComponent<eng::RectTransform>()->CanvasRect();
        const eng::Rect b = Focus().focused()->GetComponent<eng::RectTransform>()->CanvasRect();
        EXPECT_TRUE(r.Contains(b.center()) && r.width > b.width && r.height > b.height) << name;
        EXPECT_EQ(World().Find("Canvas")->children().back().get(), &ring) << "the ring is under something";
    }
    // Tabs until `name` has the focus; false when a whole round never reaches it.
    static bool TabTo(const std::string& name) {
        for (int i = 0; i < 40; ++i) {
            if (Focused() == name) return true;
            Key(eng::KeyCode::Tab);
        }
        return false;
    }
};

TEST_F(KeyboardFocusTest, TheLoginAndTheMenuWorkFromTheKeyboard) {
    LoadGame();
    World().Tick();
    // The name field has the keys: Enter confirms the name.
    Tap("Canvas/LoginPanel/Dialog/NameField");
    eng::Input::KeyDown(eng::KeyCode::Return);
    World().Tick();
    eng::Input::KeyUp(eng::KeyCode::Return);
    EXPECT_FALSE(Shown("LoginPanel"));

    // Tab walks what is on the menu, the ring follows; a pointer press hides it.
    EXPECT_EQ(Focused(), "");
    Key(eng::KeyCode::Tab);
    ASSERT_NE(Focused(), "");
    ExpectRingAround(Focused());
    const std::string first = Focused();
    Key(eng::KeyCode::Tab);
    EXPECT_NE(Focused(), first);
    eng::Input::KeyDown(eng::KeyCode::Shift);
    Key(eng::KeyCode::Tab);
    eng::Input::KeyUp(eng::KeyCode::Shift);
    EXPECT_EQ(Focused(), first) << "Shift+Tab goes back";

    // The arrows move across the tab row, Space presses a tab.
    ASSERT_TRUE(TabTo("SpeedBtn") || TabTo("EarningBtn"));
    const std::string tab = Focused();
    Key(eng::KeyCode::Right);
    EXPECT_NE(Focused(), tab);
    Key(eng::KeyCode::Left);
    EXPECT_EQ(Focused(), tab);

    // Enter on 开始 starts a run; there the arrows steer and move no focus.
    ASSERT_TRUE(TabTo("PlayBtn"));
    Key(eng::KeyCode::Return);
    EXPECT_EQ(GameManager::_gameManager->gameState, GameState::Playing);
    eng::Input::KeyDown(eng::KeyCode::Up);
    World().Tick();
    EXPECT_EQ(Focused(), "");
    eng::Input::KeyUp(eng::KeyCode::Up);
}

// With a modal on top only its own buttons take the focus.
TEST_F(KeyboardFocusTest, TheFocusStaysOnWhatIsOnTop) {
    eng::PlayerPrefs::SetInt("fly_gaming", 1);
    eng::PlayerPrefs::SetInt("offline_gold", 300);
    LoadGame();
    World().Tick();
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Key(eng::KeyCode::Tab);
        seen.push_back(Focused());
    }
    for (const auto& name : seen) EXPECT_TRUE(name == "CollectBtn" || name == "CollectBtnx2") << name;
    ASSERT_TRUE(TabTo("CollectBtn"));
    Key(eng::KeyCode::Space);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin", 0), 300);
    EXPECT_EQ(Focused(), "") << "the pressed button went away with its panel";
    Key(eng::KeyCode::Down);
    EXPECT_NE(Focused(), "") << "an arrow brings the focus back on the menu";
}

struct Way {
    eng::Vec2 direction;
    const char* expected;
};

// A cross of buttons around the middle one; the arrows pick the one that lies that way.
class KeyboardArrows : public GameSceneFixture, public ::testing::WithParamInterface<Way> {};

TEST_P(KeyboardArrows, PickTheButtonThatLiesThatWay) {
    auto& canvasObject = World().CreateObject("Canvas");
    canvasObject.AddComponent<eng::RectTransform>();
    canvasObject.AddComponent<eng::Canvas>().referenceResolution = {1080, 1920};
    const struct {
        const char* name;
        eng::Vec2 at;
    } layout[] = {
        {"Middle", {0, 0}}, {"Up", {40, 400}}, {"FarUp", {0, 800}}, {"Right", {400, -30}}, {"Diagonal", {300, -300}}};
    std::vector<eng::GameObject*> all;
    eng::GameObject* middle = nullptr;
    for (const auto& l : layout) {
        auto& o = canvasObject.AddChild(l.name);
        o.AddComponent<eng::RectTransform>().Place({0.5f, 0.5f}, l.at, {200, 100});
        o.AddComponent<eng::Button>();
        all.push_back(&o);
        if (std::string(l.name) == "Middle") middle = &o;
    }
    const Way w = GetParam();
    eng::GameObject* next = eng::KeyboardFocus::Toward(all, *middle, w.direction);
    EXPECT_EQ(next ? next->name() : std::string("none"), w.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyboardArrows,
                         ::testing::Values(Way{{0, -1}, "Up"}, Way{{1, 0}, "Right"}, Way{{0, 1}, "Diagonal"},
                                           Way{{-1, 0}, "none"}));

}  // namespace
