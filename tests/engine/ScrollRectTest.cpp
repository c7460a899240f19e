// The scroll view: a 400 x 1000 viewport in the middle of a 1080 x 1920 screen (one canvas unit
// per pixel), with a content column hanging from its top and a thin indicator.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Widgets.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

class ScrollRectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Input::ResetForTests();
        eng::EventSystem::Reset();
        auto& canvas = scene().CreateObject("Canvas");
        canvas.AddComponent<eng::Canvas>();
        canvas.AddComponent<eng::RectTransform>();
        auto& view = canvas.AddChild("Viewport");
        view.AddComponent<eng::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {400, 1000});
        auto& content = view.AddChild("Content").AddComponent<eng::RectTransform>();
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 3000};
        auto& bar = view.AddChild("Indicator");
        bar.AddComponent<eng::RectTransform>();
        scroll = &view.AddComponent<eng::ScrollRect>();
        scroll->content = content.handle<eng::RectTransform>();
        scroll->indicator = bar.AddComponent<eng::Image>().handle<eng::Image>();
        this->content = &content;
        scene().Tick();
    }
    void TearDown() override {
        eng::Input::ResetForTests();
        eng::EventSystem::Reset();
        EngineTest::TearDown();
    }

    // Screen points: y runs down, the viewport spans screen y 460..1460.
    void Press(float y) {
        eng::Input::PointerDown({540, y});
        scene().Tick();
    }
    void MoveTo(float y) {
        eng::Input::PointerMove({540, y});
        scene().Tick();
    }
    void Release() {
        eng::Input::PointerUp(eng::Input::mousePosition());
        scene().Tick();
    }
    float IndicatorAlpha() const { return scroll->indicator->color.a; }

    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerAndStopsAtBothEnds) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 2000);
    Press(1200);
    MoveTo(1000);  // finger up by 200: the text follows it up
    EXPECT_FLOAT_EQ(scroll->offset(), 200);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
    MoveTo(1300);  // past the top
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    MoveTo(-3000);  // far past the bottom
    EXPECT_FLOAT_EQ(scroll->offset(), 2000);
    // The last page shows the content's bottom at the viewport's bottom.
    const eng::Rect view = scroll->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(content->CanvasRect().y, view.y);
    Release();
}

TEST_F(ScrollRectTest, AFlickGlidesSlowsDownAndStops) {
    Press(1400);
    for (float y = 1360; y >= 1200; y -= 40) MoveTo(y);  // 40 units a frame: 2400 per second
    Release();
    const float released = scroll->offset();
    EXPECT_GT(scroll->velocity(), 1000);
    float lastSpeed = scroll->velocity(), lastOffset = released;
    int frames = 0;
    while (scroll->velocity() != 0 && frames < 60 * 10) {
        scene().Tick();
        EXPECT_LE(scroll->velocity(), lastSpeed);
        EXPECT_GE(scroll->offset(), lastOffset);
        lastSpeed = scroll->velocity();
        lastOffset = scroll->offset();
        ++frames;
    }
    EXPECT_EQ(scroll->velocity(), 0) << "still gliding after ten seconds";
    EXPECT_GT(scroll->offset(), released + 300);
    EXPECT_LT(scroll->offset(), scroll->maxOffset());
    scene().RunFrames(30);
    EXPECT_FLOAT_EQ(scroll->offset(), lastOffset);

    // A finger held still before letting go throws nothing; one put down stops a glide.
    Press(1000);
    MoveTo(900);
    scene().RunFrames(20);
    Release();
    EXPECT_LT(scroll->velocity(), 50);
    Press(1400);
    for (float y = 1360; y >= 1200; y -= 40) MoveTo(y);
    Release();
    Press(1000);
    EXPECT_EQ(scroll->velocity(), 0);
    Release();
}

TEST_F(ScrollRectTest, AGlideEndsAtTheEndItReaches) {
    scroll->ScrollTo(1900);
    Press(1400);
    for (float y = 1360; y >= 1000; y -= 60) MoveTo(y);
    Release();
    scene().RunFrames(5);
    EXPECT_FLOAT_EQ(scroll->offset(), 2000);
    EXPECT_EQ(scroll->velocity(), 0);
}

TEST_F(ScrollRectTest, TheWheelStepsWithoutAGlideAndOnlyOverTheView) {
    eng::Input::PointerMove({540, 960});
    eng::Input::Wheel(-2);  // towards the player: further down the text
    scene().Tick();
    EXPECT_FLOAT_EQ(scroll->offset(), 2 * scroll->wheelStep);
    EXPECT_EQ(scroll->velocity(), 0);
    eng::Input::Wheel(5);
    scene().Tick();
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    eng::Input::PointerMove({50, 960});  // beside the view
    eng::Input::Wheel(-2);
    scene().Tick();
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewStaysAtTheTopWithNoIndicator) {
    content->sizeDelta.y = 600;
    Press(1200);
    MoveTo(800);
    Release();
    eng::Input::Wheel(-3);
    scene().Tick();
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 0);
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);
}

TEST_F(ScrollRectTest, TheIndicatorShowsTheViewsPlaceWhileMovingThenFades) {
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);  // nothing moved yet
    auto* bar = scroll->indicator->gameObject().GetComponent<eng::RectTransform>();
    const eng::Rect view = scroll->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
    Press(1200);
    MoveTo(-3000);
    EXPECT_GT(IndicatorAlpha(), 0);
    // A third of the content is visible: a bar a third of the view long, at its bottom.
    EXPECT_NEAR(bar->CanvasRect().height, 1000.0f / 3, 0.01);
    EXPECT_NEAR(bar->CanvasRect().y, view.y, 0.01);
    EXPECT_LE(bar->CanvasRect().x + bar->CanvasRect().width, view.x + view.width);
    Release();
    scene().RunSeconds(2);
    EXPECT_FLOAT_EQ(IndicatorAlpha(), 0);
}

TEST_F(ScrollRectTest, OnlyTheVisiblePartOfTheContentTakesPresses) {
    auto& button = content->gameObject().AddChild("Far");
    button.AddComponent<eng::RectTransform>().Place({0.5f, 1}, {0, -1500}, {200, 200});
    int clicks = 0;
    button.AddComponent<eng::Button>().onClick.AddListener([&] { ++clicks; });
    // Below the viewport, where the button lies until scrolled to.
    const eng::Vec2 below = eng::EventSystem::ScreenCenter(button).value();
    EXPECT_NE(eng::EventSystem::HitTest(scene(), below), &button);
    scroll->ScrollTo(1000);
    const eng::Vec2 shown = eng::EventSystem::ScreenCenter(button).value();
    EXPECT_EQ(eng::EventSystem::HitTest(scene(), shown), &button);
}

TEST_F(ScrollRectTest, ANominallyTallTextColumnEndsBelowItsLastLine) {
    auto& textObject = content->gameObject().AddChild("Text");
    auto& textRect = textObject.AddComponent<eng::RectTransform>();
    textRect.anchorMin = {0, 1};
    textRect.anchorMax = {1, 1};
    textRect.pivot = {0.5f, 1};
    textRect.sizeDelta = {0, 3000};
    auto& label = textObject.AddComponent<eng::Label>();
    label.fontSize = 40;
    scroll->text = label.handle<eng::Label>();

    // The host measures 1500 pixels at this one-to-one screen.
    eng::TextLayout::SetMeasurer([](const std::string&, int pixelSize, bool, int width) {
        EXPECT_EQ(pixelSize, 40);
        EXPECT_EQ(width, 400);
        return eng::TextLayout::Measure{1500, true};
    });
    label.text = "measured";
    scroll->ScrollTo(1e9f);
    EXPECT_FLOAT_EQ(scroll->offset(), 1500 + scroll->textMargin - 1000);

    // A text still being made is measured again until it is whole, and a font that wraps it
    // taller than its column still lets the view reach its last line.
    int asked = 0;
    eng::TextLayout::SetMeasurer([&asked](const std::string&, int, bool, int) {
        ++asked;
        return asked < 3 ? eng::TextLayout::Measure{1200 * asked, false} : eng::TextLayout::Measure{4500, true};
    });
    label.text = "made a block at a time";
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 1200 + scroll->textMargin - 1000);
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 2400 + scroll->textMargin - 1000);
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 4500 + scroll->textMargin - 1000);
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 4500 + scroll->textMargin - 1000);
    EXPECT_EQ(asked, 3);

    // Headless: an estimate, longer or shorter than the column.
    eng::TextLayout::SetMeasurer({});
    label.text = std::string(800, 'a');
    EXPECT_NEAR(scroll->maxOffset(), eng::TextLayout::Estimate(label.text, 40, 400) + scroll->textMargin - 1000, 0.01);
    label.text.clear();
    for (int i = 0; i < 400; ++i) label.text += "很长的文字\n";
    EXPECT_NEAR(scroll->maxOffset(), eng::TextLayout::Estimate(label.text, 40, 400) + scroll->textMargin - 1000, 0.01);
    EXPECT_GT(scroll->maxOffset(), 2000);
}

TEST_F(ScrollRectTest, ReopenedTheViewStartsAtTheTop) {
    scroll->ScrollTo(700);
    scroll->gameObject().SetActive(false);
    scroll->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(scroll->offset(), 0);
}

}  // namespace
}  // namespace enginetest
