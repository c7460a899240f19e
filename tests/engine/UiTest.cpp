/*
 * Drives the user interface as a player would: pointer and key events go into Input, a scene tick
 * lets the event system act on them, and the journal shows which listeners ran. Rectangles are
 * given in canvas units with y running up from the bottom left, while pointer positions are screen
 * pixels with y running down from the top left. Other tests skip the pointer and check layout,
 * stacking order or widget values directly. Widgets added later under the same parent lie on top,
 * which many of the tests build on.
 */
#include <gmock/gmock.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Sides are compared one by one, so a failure names the case and the side that is off.
void ExpectRect(const eng::Rect& got, const eng::Rect& want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.width, want.width) << what;
    EXPECT_FLOAT_EQ(got.height, want.height) << what;
}

// A screen-overlay canvas of 1080 x 1920 units at the root.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvasObject = &scene().CreateObject("Canvas");
        canvasObject->AddComponent<eng::Canvas>();
        canvasObject->AddComponent<eng::RectTransform>();
    }
    eng::RectTransform& Rect(eng::GameObject& parent, const std::string& name, eng::Vec2 anchor, eng::Vec2 position,
                             eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f}) {
        auto& r = parent.AddChild(name).AddComponent<eng::RectTransform>();
        // Both anchors sit at one point here, so the size given is the rectangle's real size
        // whatever the parent's is.
        r.Place(anchor, position, size, pivot);
        return r;
    }
    // A 200 x 200 button in the middle of the canvas that notes its clicks.
    eng::Button& MakeButton(eng::GameObject& parent, const std::string& name) {
        // Buttons made under the same parent cover each other exactly, which is what the stacking
        // tests need.
        auto& object = Rect(parent, name, {0.5f, 0.5f}, {0, 0}, {200, 200}).gameObject();
        auto& b = object.AddComponent<eng::Button>();
        b.onClick.AddListener([this, name] { journal.Add(name + ":click"); });
        return b;
    }
    // Returns whatever a press at the object's centre would reach, which may be something lying
    // over it. An object without a centre on screen counts as a failure and gives null.
    eng::GameObject* HitAt(const eng::GameObject& object) {
        auto centre = eng::EventSystem::ScreenCenter(object);
        EXPECT_TRUE(centre.has_value());
        return centre ? eng::EventSystem::HitTest(scene(), *centre) : nullptr;
    }
    void Press(eng::Vec2 screen) {
        eng::Input::PointerDown(screen);
        // The event system acts during the tick, so an event without one has no effect on widgets
        // yet.
        scene().Tick();
    }
    void Release(eng::Vec2 screen) {
        eng::Input::PointerUp(screen);
        scene().Tick();
    }
    // The press and the release fall in separate frames, at a point read once beforehand. The
    // click goes to whatever is topmost there, not necessarily to the object passed in.
    void Click(const eng::GameObject& object) {
        const eng::Vec2 centre = eng::EventSystem::ScreenCenter(object).value();
        Press(centre);
        Release(centre);
    }

    eng::GameObject* canvasObject = nullptr;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndSizeDelta) {
    struct Case {
        const char* what;
        eng::Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        eng::Rect expected;
    };
    // The size is the span between the anchors plus sizeDelta, and the pivot is the point of the
    // rectangle that sits at the anchor plus the position. For the strip along the top the width
    // is 1080 - 100 = 980. Its pivot is on the top edge, at 1920 - 5 = 1915, so the bottom edge
    // lies at 1915 - 200 = 1715.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1060, 1880}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 1860, 100, 50}},
        {"strip along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {-100, 200}, {50, 1715, 980, 200}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-20, 30}, {300, 120}, {760, 30, 300, 120}},
    };
    for (const Case& c : cases) {
        auto& r = canvasObject->AddChild(c.what).AddComponent<eng::RectTransform>();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.position;
        r.sizeDelta = c.sizeDelta;
        ExpectRect(r.CanvasRect(), c.expected, c.what);
    }
    ExpectRect(canvasObject->GetComponent<eng::RectTransform>()->CanvasRect(), {0, 0, 1080, 1920}, "canvas");

    // Children are placed inside their parent's rectangle.
    auto& parent = Rect(*canvasObject, "Parent", {0, 1}, {10, -10}, {100, 50}, {0, 1});
    auto& fill = parent.gameObject().AddChild("Fill").AddComponent<eng::RectTransform>();
    fill.Stretch();
    ExpectRect(fill.CanvasRect(), {10, 1860, 100, 50}, "stretched child");
    // The parent's middle is (60, 1885). Five to the right is (65, 1885), and half of 20 x 10 off
    // that gives the corner (55, 1880).
    ExpectRect(Rect(parent.gameObject(), "Dot", {0.5f, 0.5f}, {5, 0}, {20, 10}).CanvasRect(), {55, 1880, 20, 10},
               "child");
}

TEST_F(UiTest, ScreenPointsMapToLocalCoordinatesOnAnyScreen) {
    auto& r = Rect(*canvasObject, "Box", {0, 1}, {10, -10}, {100, 50}, {0, 1});
    // The canvas point (60, 1885) is 50 right of and 25 below the box's top-left pivot.
    struct Case {
        int width, height;
        eng::Vec2 screen;
    };
    // The canvas is scaled to fit and centred, with bars filling the rest. At 1080 x 2400 the bar
    // above is (2400 - 1920) / 2 = 240, so y 35 becomes 275. At 2160 x 1920 the bar at the left is
    // 540, so x 60 becomes 600. At 540 x 960 everything is halved.
    for (const Case c : {Case{1080, 1920, {60, 35}}, Case{1080, 2400, {60, 275}}, Case{2160, 1920, {600, 35}},
                         Case{540, 960, {30, 17.5f}}}) {
        eng::Screen::SetSize(c.width, c.height);
        const eng::Vec2 local = eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(r, c.screen);
        EXPECT_NEAR(local.x, 50, 1e-3) << c.width << "x" << c.height;
        // Local y runs up from the pivot, so a point 25 below it is -25.
        EXPECT_NEAR(local.y, -25, 1e-3) << c.width << "x" << c.height;
    }
}

// The hand shows over what a press reaches: a button, not its covered part nor bare canvas.
TEST_F(UiTest, TheHandShowsOnlyOverAPressableButton) {
    eng::Button& button = MakeButton(*canvasObject, "Play");
    const eng::Vec2 centre = *eng::EventSystem::ScreenCenter(button.gameObject());
    EXPECT_TRUE(eng::EventSystem::PressableAt(scene(), centre));
    EXPECT_FALSE(eng::EventSystem::PressableAt(scene(), {1, 1}));
    // The cover is the later sibling and larger than the button, so its image takes the press
    // although it cannot be pressed itself.
    auto& cover = Rect(*canvasObject, "Cover", {0.5f, 0.5f}, {0, 0}, {400, 400});
    cover.gameObject().AddComponent<eng::Image>();
    EXPECT_FALSE(eng::EventSystem::PressableAt(scene(), centre)) << "a panel over the button";
}

TEST_F(UiTest, FillAmountIsClamped) {
    auto& image = canvasObject->AddComponent<eng::Image>();
    // The pairs are the value set and the value read back: beyond either end of 0 to 1 the nearer
    // end is kept.
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f}}) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }
}

TEST_F(UiTest, PressGoesToTheTopmostActiveButton) {
    auto& a = MakeButton(*canvasObject, "A").gameObject();
    auto& b = MakeButton(*canvasObject, "B").gameObject();
    EXPECT_EQ(HitAt(a), &b) << "the later sibling is on top";

    a.transform().SetAsLastSibling();
    // A was made first; moved to the end, it leaves index 0 to B.
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(HitAt(a), &a);

    a.SetActive(false);
    // The button A still covers the same spot as the last sibling, so finding B shows that A was
    // passed over.
    EXPECT_EQ(HitAt(b), &b) << "an inactive button is skipped";
    a.SetActive(true);

    // A picture inside a button hands the press to the button.
    auto& icon = Rect(a, "Icon", {0.5f, 0.5f}, {0, 0}, {50, 50}).gameObject();
    icon.AddComponent<eng::Image>();
    EXPECT_EQ(HitAt(icon), &a);

    // A label does not catch presses; an image above everything does.
    auto& caption = Rect(*canvasObject, "Caption", {0.5f, 0.5f}, {0, 0}, {400, 400}).gameObject();
    // The label is larger than the button and above it, so the button is found only because a
    // label lets presses through.
    caption.AddComponent<eng::Label>();
    EXPECT_EQ(HitAt(a), &a);
    auto& cover = Rect(*canvasObject, "Cover", {0.5f, 0.5f}, {0, 0}, {400, 400}).gameObject();
    cover.AddComponent<eng::Image>();
    EXPECT_EQ(HitAt(a), &cover);
    // The click lands on the cover, which swallows it: it does not fall through to the button
    // below.
    Click(a);
    EXPECT_TRUE(journal.lines.empty());
    cover.GetComponent<eng::Image>()->raycastTarget = false;
    Click(a);
    EXPECT_THAT(journal.lines, ElementsAre("A:click"));

    // A press off every widget reaches nothing.
    EXPECT_EQ(eng::EventSystem::HitTest(scene(), {5, 5}), nullptr);
}

TEST_F(UiTest, LaterCanvasSortingOrderIsOnTop) {
    auto& low = MakeButton(*canvasObject, "Low").gameObject();
    // The second canvas is made later and its button covers the same spot, so the higher sorting
    // order alone decides for this one.
    canvasObject->GetComponent<eng::Canvas>()->sortingOrder = 5;
    auto& overlay = scene().CreateObject("Overlay");
    overlay.AddComponent<eng::Canvas>().sortingOrder = 1;
    overlay.AddComponent<eng::RectTransform>();
    MakeButton(overlay, "High");
    EXPECT_EQ(HitAt(low), &low);
}

TEST_F(UiTest, SiblingIndicesStayInRange) {
    for (const char* name : {"a", "b", "c"}) canvasObject->AddChild(name);
    auto& t = canvasObject->transform();
    // Indices are clamped to the ends. From a, b, c, moving a to 99 puts it last: b, c, a. Then
    // child 1 is c, and -5 puts it first: c, b, a.
    t.GetChild(0).SetSiblingIndex(99);
    t.GetChild(1).SetSiblingIndex(-5);
    std::vector<std::string> order;
    for (int i = 0; i < t.childCount(); ++i) order.push_back(t.GetChild(i).gameObject().name());
    EXPECT_THAT(order, ElementsAre("c", "b", "a"));
    EXPECT_THROW(t.GetChild(3), std::out_of_range);
}

TEST_F(UiTest, ClicksComeFromPointerPressAndReleaseOnTheSameButton) {
    auto& ok = MakeButton(*canvasObject, "Ok");
    // Listeners run in the order they were added, after the one MakeButton put in.
    ok.onClick.AddListener([this] { journal.Add("Ok:second"); });
    ok.onClick.AddListener([this] { journal.Add("Ok:third"); });
    // Sits in the bottom left corner, clear of the button in the middle, so a point on one is
    // never on the other.
    auto& other = Rect(*canvasObject, "Other", {0, 0}, {0, 0}, {100, 100}, {0, 0}).gameObject();
    other.AddComponent<eng::Button>().onClick.AddListener([this] { journal.Add("Other:click"); });

    Click(ok.gameObject());
    EXPECT_THAT(journal.lines, ElementsAre("Ok:click", "Ok:second", "Ok:third"));

    journal.lines.clear();
    Press(eng::EventSystem::ScreenCenter(ok.gameObject()).value());
    Release(eng::EventSystem::ScreenCenter(other).value());
    EXPECT_TRUE(journal.lines.empty()) << "press on one, release on another";

    // Down and up within one frame is still a click.
    const eng::Vec2 centre = eng::EventSystem::ScreenCenter(other).value();
    // Both events arrive before the tick, which therefore has to handle a press and its release
    // together.
    eng::Input::PointerDown(centre);
    eng::Input::PointerUp(centre);
    scene().Tick();
    EXPECT_THAT(journal.lines, ElementsAre("Other:click"));

    journal.lines.clear();
    ok.interactable = false;
    Click(ok.gameObject());
    // Made interactable again before it is disabled, so that each switch is shown to stop clicks
    // without the other.
    ok.interactable = true;
    ok.SetEnabled(false);
    Click(ok.gameObject());
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(UiTest, CanvasGroupsGateRaycastsAndClicks) {
    auto& panel = Rect(*canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {600, 600}).gameObject();
    auto& group = panel.AddComponent<eng::CanvasGroup>();
    auto& ok = MakeButton(panel, "Ok").gameObject();

    // The group speaks for everything below its panel. Nothing else lies under the button, so the
    // press reaches nothing.
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt(ok), nullptr);
    // A switched-off group has no say, as it has none in drawing.
    group.SetEnabled(false);
    EXPECT_EQ(HitAt(ok), &ok);

    group.SetEnabled(true);
    group.blocksRaycasts = true;
    // The two switches differ: a group that is not interactable still lets its button catch the
    // press, so nothing behind would get it, but no click comes of it.
    group.interactable = false;
    EXPECT_EQ(HitAt(ok), &ok);
    Click(ok);
    EXPECT_TRUE(journal.lines.empty());
    group.SetEnabled(false);
    Click(ok);
    EXPECT_THAT(journal.lines, ElementsAre("Ok:click"));
}

TEST_F(UiTest, LetterboxedScreenStillClicksTheRightButton) {
    eng::Screen::SetSize(1080, 2400);
    auto& full = Rect(*canvasObject, "Full", {0, 0}, {0, 0}, {0, 0}).gameObject();
    // Fills the canvas beneath the other button, so a click that missed its target by the height
    // of a bar would show up as Full:click.
    full.GetComponent<eng::RectTransform>()->Stretch();
    full.AddComponent<eng::Button>().onClick.AddListener([this] { journal.Add("Full:click"); });
    auto& ok = MakeButton(*canvasObject, "Ok").gameObject();

    const eng::Vec2 centre = eng::EventSystem::ScreenCenter(ok).value();
    EXPECT_NEAR(centre.x, 540, 1e-3);
    // The canvas keeps scale 1 with bars of 240 above and below: 240 + 960 = 1200.
    EXPECT_NEAR(centre.y, 1200, 1e-3);
    Click(ok);
    EXPECT_THAT(journal.lines, ElementsAre("Ok:click"));
    // The bar above the canvas belongs to nothing.
    EXPECT_EQ(eng::EventSystem::HitTest(scene(), {540, 100}), nullptr);
    // y 300 is below the 240 pixel bar and above the middle button, so the stretched button is
    // hit.
    EXPECT_EQ(eng::EventSystem::HitTest(scene(), {540, 300}), &full);
}

TEST_F(UiTest, TogglesFlipOnClickAndNotifyOnlyOnChange) {
    auto& object = Rect(*canvasObject, "Sound", {0.5f, 0.5f}, {0, 0}, {100, 100}).gameObject();
    auto& toggle = object.AddComponent<eng::Toggle>();
    toggle.onValueChanged.AddListener([this](bool on) { journal.Add(on ? "on" : "off"); });
    // The toggle starts off, so the first call notifies and the second changes nothing. The two
    // clicks then turn it off and on again.
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    Click(object);
    Click(object);
    EXPECT_THAT(journal.lines, ElementsAre("on", "off", "on"));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiTest, InputFieldNotifiesEveryChangeAndReentersFromAListener) {
    auto& object = Rect(*canvasObject, "Name", {0.5f, 0.5f}, {0, 0}, {400, 100}).gameObject();
    auto& field = object.AddComponent<eng::InputField>();
    // Added first, so the journal notes a text before the next listener cleans it.
    field.onValueChanged.AddListener([this](const std::string& text) { journal.Add(text); });
    // Spaces are not allowed in a name: the listener takes them out again.
    field.onValueChanged.AddListener([&field](const std::string& text) {
        std::string clean;
        for (char ch : text)
            if (ch != ' ') clean += ch;
        // This sets the text from inside its own notification. "a b" becomes "ab", which notifies
        // again; that time the cleaned text equals the current one, so nothing is sent and the
        // recursion ends.
        field.SetText(clean);
    });

    field.SetText("ab");
    // Setting the same text again is silent: the journal below holds a single "ab" from these two
    // calls.
    field.SetText("ab");
    field.SetText("a b");
    EXPECT_THAT(journal.lines, ElementsAre("ab", "a b", "ab"));
    EXPECT_EQ(field.text(), "ab");

    journal.lines.clear();
    // The limit counts characters, not bytes. With "ab" already there two more fit, the rest of
    // the typed text is dropped, and the listeners hear of it once.
    field.characterLimit = 4;
    field.Type("贴地飞球号");
    // Takes off a whole character, though each of these is three bytes long.
    field.Backspace();
    EXPECT_THAT(journal.lines, ElementsAre("ab贴地", "ab贴"));

    Click(object);
    EXPECT_TRUE(field.focused());
    EXPECT_EQ(eng::EventSystem::focusedField(), &field);
    // The press alone drops the focus, without waiting for a release.
    Press({5, 5});
    EXPECT_FALSE(field.focused());
}

TEST_F(UiTest, GridLaysChildrenOutInRowsFromTheTopLeft) {
    // Three cells need 20 + 3 * 100 + 2 * 10 = 340 of the 350 units; a fourth would need 450, so
    // it starts a new row.
    auto& strip = Rect(*canvasObject, "Strip", {0, 1}, {0, 0}, {350, 200}, {0, 1});
    auto& grid = strip.gameObject().AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    grid.paddingLeft = 20;
    grid.paddingTop = 30;
    std::vector<eng::RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&Rect(strip.gameObject(), "Cell" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {1, 1}));
    // A switched-off child takes no place in the grid, so the cells after it move up.
    cells[2]->gameObject().SetActive(false);

    auto positions = [&] {
        std::vector<eng::Vec2> out;
        for (auto* c : cells)
            if (c->gameObject().activeSelf()) out.push_back(c->anchoredPosition);
        return out;
    };
    grid.Arrange();
    // Columns are 110 apart from x 20, rows 55 apart from y -30. Positions are measured from the
    // strip's top left corner, so going down is negative.
    EXPECT_THAT(positions(),
                ElementsAre(eng::Vec2{20, -30}, eng::Vec2{130, -30}, eng::Vec2{240, -30}, eng::Vec2{20, -85}));
    // The cells were made 1 x 1 with centred anchors, so the grid has to set their size, anchors
    // and pivot itself. The bottom edge is 1920 - 30 - 50 = 1840.
    ExpectRect(cells[0]->CanvasRect(), {20, 1840, 100, 50}, "first cell");

    // Two columns although three would fit; zero, used further down, means as many as the width
    // allows.
    grid.fixedColumns = 2;
    scene().Tick();  // lays out in LateUpdate
    EXPECT_THAT(positions(),
                ElementsAre(eng::Vec2{20, -30}, eng::Vec2{130, -30}, eng::Vec2{20, -85}, eng::Vec2{130, -85}));

    // Stretched over the canvas the strip is 1080 wide, room for all four in one row.
    grid.fixedColumns = 0;
    // The width now comes from the parent through the anchors, so the grid must go by the
    // resulting rectangle. Four cells need 450 of its 1080.
    strip.Stretch();
    grid.Arrange();
    EXPECT_THAT(positions(),
                ElementsAre(eng::Vec2{20, -30}, eng::Vec2{130, -30}, eng::Vec2{240, -30}, eng::Vec2{350, -30}));
}

TEST_F(UiTest, JoystickDeflectsWithADragAndRestsWithoutOne) {
    auto& pad = Rect(*canvasObject, "Joystick", {0, 0}, {0, 0}, {400, 400}, {0, 0}).gameObject();
    auto& stick = pad.AddComponent<eng::Joystick>();
    auto expectDirection = [&](eng::Vec2 want, const char* what) {
        // The direction is asked for anew on each call, so the helper can be used after any change
        // of input.
        EXPECT_NEAR(stick.Direction().x, want.x, 1e-4) << what;
        EXPECT_NEAR(stick.Direction().y, want.y, 1e-4) << what;
    };
    expectDirection({0, 0}, "no drag");

    // Screen y runs down: canvas (200, 200) is screen (200, 1720).
    Press({200, 1720});
    EXPECT_TRUE(stick.dragging());
    expectDirection({0, 0}, "drag not yet moved");
    // From the press point this is 75 to the right and 75 up. That gives 0.5 on both axes, and up
    // is positive although screen y went down.
    eng::Input::PointerMove({275, 1645});
    scene().Tick();
    expectDirection({0.5f, 0.5f}, "half way");
    // 600 to the right is far beyond full deflection, so the value stops at 1.
    eng::Input::PointerMove({800, 1720});
    scene().Tick();
    expectDirection({1, 0}, "clamped to full");
    Release({800, 1720});
    EXPECT_FALSE(stick.dragging());
    expectDirection({0, 0}, "released");

    eng::Input::SetKeyStick({0, 1});
    // No tick is needed: the key stick shows in the direction at once, and without a drag.
    expectDirection({0, 1}, "key stick");
    eng::Input::SetKeyStick({0, 0});
    expectDirection({0, 0}, "key stick released");

    // A drag that starts outside the pad is not the joystick's.
    Press({900, 200});
    EXPECT_FALSE(stick.dragging());
}

TEST_F(UiTest, InputDownAndUpLastOneFrame) {
    using eng::Input;
    Input::PointerDown({10, 10});
    // The flag can be read as soon as the event has arrived; the tick below ends that frame and
    // clears it, while the held state stays.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    scene().Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    Input::PointerUp({12, 10});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The release carries its own position, so the pointer has moved without a separate move
    // event.
    EXPECT_EQ(Input::mousePosition(), (eng::Vec2{12, 10}));
    scene().Tick();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);

    Input::KeyDown(eng::KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyDown(eng::KeyCode::Escape));
    scene().Tick();
    Input::KeyDown(eng::KeyCode::Escape);  // key repeat while held
    // A key already held is not newly down, which keeps a repeating key from acting again.
    EXPECT_FALSE(Input::GetKeyDown(eng::KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(eng::KeyCode::Escape));
    Input::KeyUp(eng::KeyCode::Escape);
    EXPECT_FALSE(Input::GetKey(eng::KeyCode::Escape));

    // The key stick holds the game's pointer but is no press for the user interface.
    Input::SetKeyStick({1, 0});
    // Pushing the stick off rest counts as a mouse button going down, and its return to rest as
    // the button going up. pointerPressed stays false, which tells a real pointer from the stick.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::pointerPressed());
    scene().Tick();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::SetKeyStick({0, 0});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
}  // namespace enginetest
