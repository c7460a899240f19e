// What the race shows around the rules: ring bursts, boost streaks, the ball breaking apart with a
// shake (none with reduced motion), confetti at the finish.
#include <algorithm>
#include <cmath>

#include "engine/Accessibility.h"
#include "game/GameManager.h"
#include "race/CameraController.h"
#include "race/Pilot.h"
#include "race/PlayerController.h"
#include "race/RaceEffects.h"
#include "scene/GameScene.h"
#include "tests/race/RaceFixture.h"

namespace {

class RaceEffectsTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        eng::PlayerPrefs::SetInt("fly_gaming", 1);
        scene::RegisterGameScene(scene());
        StartRun();
    }
    // A fresh scene and a run begun in it.
    void StartRun() {
        scene().LoadScene(scene::kGameScene);
        scene().Tick();
        gm = GameManager::_gameManager;
        ASSERT_NE(gm, nullptr);
        pc = scene().Find("Player")->GetComponent<PlayerController>();
        effects = scene().FindObjectOfType<RaceEffects>();
        ASSERT_NE(effects, nullptr);
        gm->PlayButton();
        ASSERT_EQ(gm->gameState, GameState::Playing);
    }
    void TearDown() override {
        eng::Accessibility::SetReducedMotion(false);
        RaceFixture::TearDown();
    }
    int Showing(RaceEffects::Kind kind) const { return effects->Showing(kind); }

    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    RaceEffects* effects = nullptr;
};

TEST_F(RaceEffectsTest, ARingBurstsAndItsBoostStreaksPastTheBallWhileItLasts) {
    Pilot pilot(scene());
    StickHand hand(pc->leftController.get());
    EXPECT_EQ(Showing(RaceEffects::Kind::Burst), 0);
    EXPECT_EQ(Showing(RaceEffects::Kind::Streak), 0);
    for (int i = 0; i < 60 * 30 && gm->annulusCount == 0 && gm->gameState == GameState::Playing; ++i) {
        hand.Set(pilot.Steer());
        scene().Tick();
    }
    ASSERT_EQ(gm->annulusCount, 1);
    EXPECT_EQ(Showing(RaceEffects::Kind::Burst), RaceEffects::kBurstPieces);
    // The streaks show exactly while the boost particle does.
    int boosted = 0;
    for (int i = 0; i < 150; ++i) {
        hand.Set(pilot.Steer());
        scene().Tick();
        const bool on = pc->Particle->activeSelf();
        boosted += on;
        ASSERT_EQ(Showing(RaceEffects::Kind::Streak), on ? RaceEffects::kStreaks : 0) << "frame " << i;
        if (i == static_cast<int>(RaceEffects::kBurstSeconds * 60) + 1 && gm->annulusCount == 1) {
            EXPECT_EQ(Showing(RaceEffects::Kind::Burst), 0) << "the burst is short";
        }
    }
    EXPECT_GT(boosted, 60);
    hand.Release();
}

TEST_F(RaceEffectsTest, ALostRunBreaksTheBallAndShakesTheViewUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        if (reduced) {
            eng::Accessibility::SetReducedMotion(true);
            StartRun();
        }
        // Hands off: the ball sinks to the ground.
        auto& camera = CameraController::instance->transform();
        eng::Vec3 rest;  // where the camera was when the run ended
        int frames = 0;
        while (gm->gameState == GameState::Playing && frames++ < 60 * 10) {
            rest = camera.position();
            scene().Tick();
        }
        ASSERT_NE(gm->gameState, GameState::Playing);
        EXPECT_EQ(Showing(RaceEffects::Kind::Shard), RaceEffects::kShards);
        EXPECT_FALSE(pc->model->activeSelf()) << "the ball is in pieces";
        float moved = 0;
        for (int i = 0; i < 60; ++i) {
            scene().Tick();
            const eng::Vec3 d = camera.position() - rest;
            moved = std::max(moved, std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
        }
        if (reduced) {
            EXPECT_EQ(moved, 0);
        } else {
            EXPECT_GT(moved, 0.1f);
        }
        EXPECT_EQ(camera.position(), rest) << "the view comes back to rest";
        EXPECT_EQ(Showing(RaceEffects::Kind::Shard), 0);
        EXPECT_EQ(Showing(RaceEffects::Kind::Confetti), 0);
    }
}

TEST_F(RaceEffectsTest, TheFinishThrowsConfetti) {
    auto* finish = scene().Find("FinishLine");
    ASSERT_NE(finish, nullptr);
    const eng::Vec3 at = finish->transform().position();
    scene().Tick();
    pc->transform().SetPosition({0, 20, at.z - 4});
    for (int i = 0; i < 60 && gm->gameState == GameState::Playing; ++i) scene().Tick();
    ASSERT_EQ(gm->gameState, GameState::none);
    EXPECT_EQ(gm->GetLevel(), 1);
    EXPECT_EQ(Showing(RaceEffects::Kind::Confetti), RaceEffects::kConfetti);
    EXPECT_EQ(Showing(RaceEffects::Kind::Shard), 0);
    EXPECT_TRUE(pc->model->activeSelf());
    scene().RunSeconds(RaceEffects::kConfettiSeconds + 0.1f);
    EXPECT_EQ(Showing(RaceEffects::Kind::Confetti), 0);
}

}  // namespace
