/*
 * Checks tweens and floating texts by stepping a test scene frame by frame and comparing
 * positions, alphas and completion notes at chosen moments. Sixty frames make one second, so the
 * frame counts are durations: 30 frames are half of a one-second move. Callbacks write into the
 * fixture's journal, which shows whether and how often they ran.
 */
#include <gmock/gmock.h>

#include "engine/FloatingText.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& panel = scene().CreateObject("Panel");
        rect = &panel.AddComponent<eng::RectTransform>();
        label = &panel.AddChild("Title").AddComponent<eng::Label>();
    }
    // The callback runs frames later, so it holds its own copy of the text. It also holds the
    // fixture, whose journal it writes to.
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.Add(what); };
    }
    eng::RectTransform* rect = nullptr;
    eng::Label* label = nullptr;
};

TEST_F(TweenTest, MovesAnchoredYOverGameTimeAndCompletesOnce) {
    struct Case {
        eng::Ease ease;
        float halfWay;
    };
    // At half time the linear move has covered 0.5 of the way, 50. OutQuad has covered 1 - (1 -
    // 0.5)² = 0.75, so 75.
    for (const Case c : {Case{eng::Ease::Linear, 50}, Case{eng::Ease::OutQuad, 75}}) {
        journal.lines.clear();
        rect->anchoredPosition.y = 0;
        eng::Tweens::MoveAnchorY(*rect, 100, 1.0f).SetEase(c.ease).OnComplete(Note("done"));
        scene().RunFrames(30);
        EXPECT_NEAR(rect->anchoredPosition.y, c.halfWay, 0.01f);
        EXPECT_TRUE(journal.lines.empty());
        scene().RunFrames(30);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100);
        // Extra frames past the end would show a completion that fires again or a tween that stays
        // in the list.
        scene().RunFrames(5);
        EXPECT_EQ(journal.Count("done"), 1u);
        EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenMovingBegins) {
    eng::Tweens::MoveAnchorY(*rect, 100, 1.0f).SetDelay(0.5f).OnComplete(Note("done"));
    rect->anchoredPosition.y = 10;  // set after the tween was made, before it moves
    // 29 frames are 0.483 s, just inside the delay.
    scene().RunFrames(29);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 10);
    scene().RunFrames(31);
    // After 60 frames, half a second of delay and half a second of movement have passed: 10 + 0.5
    // * (100 - 10) = 55. A start read when the tween was made would have been 0 and given 50.
    EXPECT_NEAR(rect->anchoredPosition.y, 55, 0.01f);
    scene().RunFrames(30);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 100);
    EXPECT_EQ(journal.Count("done"), 1u);
}

TEST_F(TweenTest, FadesALabel) {
    label->color.a = 1;
    eng::Tweens::FadeLabel(*label, 0, 0.5f).OnComplete(Note("faded"));
    scene().RunFrames(15);
    EXPECT_NEAR(label->color.a, 0.5f, 0.01f);
    scene().RunFrames(15);
    EXPECT_FLOAT_EQ(label->color.a, 0);
    EXPECT_EQ(journal.Count("faded"), 1u);

    // With no duration there is no half way: one tick sets the end value and completes.
    eng::Tweens::FadeLabel(*label, 1, 0).OnComplete(Note("at once"));
    scene().Tick();
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_EQ(journal.Count("at once"), 1u);
}

TEST_F(TweenTest, KillStopsATargetsTweensWhereTheyAreWithoutCompleting) {
    eng::Tweens::MoveAnchorY(*rect, 100, 1.0f).OnComplete(Note("moved"));
    eng::Tweens::MoveAnchorY(*rect, 100, 2.0f).OnComplete(Note("moved slowly"));
    eng::Tweens::FadeLabel(*label, 0, 1.0f).OnComplete(Note("faded"));
    scene().RunFrames(30);
    // Both moves act on the same field, so no fixed value is expected here; what counts is that it
    // stays put after the kill.
    const float where = rect->anchoredPosition.y;

    // Kill goes by target and returns how many tweens it stopped. The label is another target, so
    // its fade keeps its remaining 30 frames.
    EXPECT_EQ(eng::Tweens::Kill(rect), 2);
    EXPECT_EQ(eng::Tweens::Kill(rect), 0);
    scene().RunFrames(60);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, where);
    EXPECT_EQ(journal.Count("moved"), 0u);
    EXPECT_EQ(journal.Count("moved slowly"), 0u);
    EXPECT_EQ(journal.Count("faded"), 1u) << "another target's tween runs on";
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    eng::Tweens::MoveAnchorY(*rect, 100, 0.5f).OnComplete([this] {
        journal.Add("up");
        // The next tween is added while the first one's completion is still running.
        eng::Tweens::MoveAnchorY(*rect, 0, 0.5f).OnComplete(Note("down"));
    });
    // Two moves of 30 frames each, with 5 frames to spare for the handover.
    scene().RunFrames(65);
    EXPECT_EQ(journal.Count("up"), 1u);
    EXPECT_EQ(journal.Count("down"), 1u);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0);
}

// ---- Floating texts ----

class FloatingTextTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = &scene().CreateObject("FloatingText").AddComponent<eng::FloatingTextHost>();
        anchor = &scene().CreateObject("Ball");
        // The anchor's height of 5 is the line the texts are measured against: one rises above it,
        // the other sinks below.
        anchor->transform().SetPosition({0, 5, 0});
    }
    eng::FloatingTextHost* host = nullptr;
    eng::GameObject* anchor = nullptr;
};

TEST_F(FloatingTextTest, RiseFadeAndExpire) {
    eng::FloatingTextSpec spec;
    spec.text = "+10";
    host->Show(spec, *anchor);
    // The same spec is changed and shown again; the first text must keep rising as it was shown.
    spec.up = false;
    host->Show(spec, *anchor);
    EXPECT_EQ(host->shownCount(), 2u);

    scene().Tick();
    ASSERT_EQ(host->items().size(), 2u);
    float lastY = host->items()[0].WorldPosition().y;
    EXPECT_GT(lastY, 5);
    EXPECT_LT(host->items()[1].WorldPosition().y, 5);
    EXPECT_FLOAT_EQ(host->items()[0].alpha(), 1);
    // The height is compared after each tick, so a pause or a step back within these 40 frames
    // fails.
    for (int i = 0; i < 40; ++i) {
        scene().Tick();
        const float y = host->items()[0].WorldPosition().y;
        EXPECT_GT(y, lastY);
        lastY = y;
    }
    scene().RunFrames(25);  // 1.1 s of 1.2
    ASSERT_EQ(host->items().size(), 2u);
    EXPECT_GT(host->items()[0].alpha(), 0);
    EXPECT_LT(host->items()[0].alpha(), 1);
    // 76 frames are 1.27 s, past the 1.2 s life.
    scene().RunFrames(10);
    EXPECT_TRUE(host->items().empty());
    // The count is of texts ever shown, so it does not drop when they expire.
    EXPECT_EQ(host->shownCount(), 2u);
}

TEST_F(FloatingTextTest, DelayedTextWaitsUnseenAndOutlivesItsAnchor) {
    eng::FloatingTextSpec spec;
    spec.delay = 0.5f;
    host->Show(spec, *anchor);
    // 20 frames are 0.33 s, still within the delay: the text is already listed but invisible, at
    // its anchor's height.
    scene().RunFrames(20);
    ASSERT_EQ(host->items().size(), 1u);
    EXPECT_FLOAT_EQ(host->items()[0].alpha(), 0);
    EXPECT_FLOAT_EQ(host->items()[0].WorldPosition().y, 5);

    scene().RunFrames(15);
    anchor->transform().SetPosition({3, 5, 0});
    // The text needs one tick to pick up the anchor's new place before the anchor is destroyed.
    scene().Tick();
    scene().Destroy(*anchor);
    scene().RunFrames(20);
    ASSERT_EQ(host->items().size(), 1u);
    EXPECT_FLOAT_EQ(host->items()[0].WorldPosition().x, 3) << "stays where its anchor was last";
    EXPECT_GT(host->items()[0].alpha(), 0);
    // 106 frames are 1.77 s, past the 0.5 s delay plus the 1.2 s life.
    scene().RunFrames(50);
    EXPECT_TRUE(host->items().empty());
}

}  // namespace
}  // namespace enginetest
