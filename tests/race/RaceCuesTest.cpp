// What the race shows a player of their flying, in the real game scene on the first tier: rings
// taken and missed, the affixed mark with its multiplier, the track's lessons, and the win
// panel's best on the tier.
#include <gtest/gtest.h>

#include <string>

#include "engine/Physics.h"
#include "engine/PrefsStore.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/SoundEffects.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "race/AffixedMark.h"
#include "race/PlayerController.h"
#include "race/RingCue.h"
#include "race/RunBest.h"
#include "race/TrackHints.h"
#include "tests/support/GameWorld.h"

namespace {

class RaceCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetWorld();
        eng::SoundEffects::ResetForTests();
        eng::Screen::SetSize(540, 960);
        eng::PlayerPrefs::SetInt("fly_gaming", 1);  // past the login panel
        testsupport::LoadGame();
        scene().Tick();
        GameManager::_gameManager->PlayButton();
        scene().Tick();
        ball = scene().Find("Player");
        ASSERT_NE(ball, nullptr);
    }
    void TearDown() override { testsupport::ResetWorld(); }
    static eng::Scene& scene() { return eng::Scene::Current(); }

    // Puts the ball somewhere and lets the race run a few frames from there.
    void FlyFrom(eng::Vec3 at, int frames) {
        ball->transform().SetPosition(at);
        scene().RunFrames(frames);
    }
    template <class T>
    T& One() {
        auto* c = scene().FindObjectOfType<T>(true);
        if (!c) throw std::runtime_error("missing component");
        return *c;
    }
    static eng::Vec3 Centre(const eng::Component& c) {
        const auto b = c.gameObject().GetComponent<eng::BoxCollider>()->WorldBounds();
        return (b.min + b.max) * 0.5f;
    }

    eng::GameObject* ball = nullptr;
};

// Through the middle a ring is taken and fades; beside it, it greys once the ball is past and a
// low note sounds, once.
TEST_F(RaceCuesTest, ARingTakenFadesAndOneMissedGreysWithANote) {
    std::vector<RingCue*> rings;
    for (auto& root : scene().roots())
        for (auto* r : root->GetComponentsInChildren<RingCue>(true)) rings.push_back(r);
    ASSERT_GE(rings.size(), 2u);
    RingCue& taken = *rings[0];
    RingCue& missed = *rings[1];
    FlyFrom(Centre(taken) - eng::Vec3{0, 0, 3}, 12);
    EXPECT_EQ(taken.state(), RingCue::State::Taken);
    scene().RunSeconds(RingCue::kFade + 0.1f);
    EXPECT_FLOAT_EQ(taken.gameObject().GetComponent<eng::Renderer>()->material->color.a, 0);

    FlyFrom(Centre(missed) + eng::Vec3{12, 0, -3}, 30);
    EXPECT_EQ(missed.state(), RingCue::State::Missed);
    EXPECT_EQ(missed.gameObject().GetComponent<eng::Renderer>()->material->color, RingCue::kMissed);
    EXPECT_EQ(eng::SoundEffects::playCount("sfx_ring_miss"), 1);
    EXPECT_EQ(taken.state(), RingCue::State::Taken);
}

// Low over a strip the mark shows the speed-up module's multiplier; up high it goes.
TEST_F(RaceCuesTest, TheAffixedMarkShowsWhileLowOverAStripWithItsMultiplier) {
    AffixedMark& mark = One<AffixedMark>();
    EXPECT_FALSE(mark.showing());
    const eng::BoxCollider* strip = nullptr;
    for (auto& root : scene().roots())
        for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(false))
            if (box->isTrigger && box->tag() == "Obstacle" && !strip) strip = box;
    ASSERT_NE(strip, nullptr);
    const auto b = strip->WorldBounds();
    const eng::Vec3 low{(b.min.x + b.max.x) / 2, 2.5f, b.min.z + 5};
    FlyFrom(low, 3);
    EXPECT_TRUE(mark.showing());
    EXPECT_EQ(mark.label->text, "贴地 x1");
    eng::PlayerPrefs::SetInt("speed_up_level", 2);
    FlyFrom(low, 3);
    EXPECT_EQ(mark.label->text, "贴地 x2");
    FlyFrom(low + eng::Vec3{0, 30, 0}, 3);
    EXPECT_FALSE(mark.showing());
    EXPECT_FLOAT_EQ(mark.label->color.a, 0);
}

// Over a lesson's stretch of track its text shows; past it, nothing.
TEST_F(RaceCuesTest, ALessonShowsOverItsStretchOfTrack) {
    TrackHints& hints = One<TrackHints>();
    const HintSpot& spot = One<HintSpot>();
    ASSERT_FALSE(spot.text.empty());
    const float z = spot.transform().position().z;
    FlyFrom({0, 40, z + 1}, 2);
    EXPECT_EQ(hints.shown(), spot.text);
    EXPECT_EQ(hints.label->text, spot.text);
    FlyFrom({0, 40, z + spot.length + 5}, 2);
    EXPECT_NE(hints.shown(), spot.text);
}

// The first win on a tier is its record; a poorer one is shown against it and keeps it.
TEST_F(RaceCuesTest, TheWinPanelShowsTheRunAgainstTheBestOnTheTier) {
    EXPECT_EQ(RunBest::Line(640, 500), "新纪录！本关最佳 640");
    EXPECT_EQ(RunBest::Line(571, 640), "本次 571　本关最佳 640");
    eng::PlayerPrefs::SetInt("tier_best_1", 5);
    GameManager* gm = GameManager::_gameManager;
    gm->CurrentCollectedCoin = 9;
    ASSERT_TRUE(gm->flow.Finish());
    scene().Tick();
    auto* line = scene().FindIncludingInactive("RunBest");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<eng::Label>()->text, "新纪录！本关最佳 9");
    EXPECT_EQ(eng::PlayerPrefs::GetInt("tier_best_1", 0), 9);
}

}  // namespace
