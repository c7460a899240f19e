// What the race shows around the rules: ring bursts, boost streaks, the ball breaking apart with a
// shake (none with reduced motion), confetti at the finish.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Accessibility.h"
#include "game/GameManager.h"
#include "race/CameraController.h"
#include "race/Pilot.h"
#include "race/PlayerController.h"
#include "race/RaceEffects.h"
#include "race/WinConfetti.h"
#include "scene/GameScene.h"
#include "tests/race/RaceFixture.h"

namespace {

// Runs the effects in the loaded game scene, so that play itself sets them off: a ring flown
// through, a fall, a crash or the finish.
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
        // A load brings new objects, so these pointers are looked up again for each run; old ones
        // would belong to the previous scene. A failed ASSERT in here returns from this helper
        // alone, and the test body goes on.
        gm = GameManager::_gameManager;
        ASSERT_NE(gm, nullptr);
        pc = scene().Find("Player")->GetComponent<PlayerController>();
        effects = scene().FindObjectOfType<RaceEffects>();
        ASSERT_NE(effects, nullptr);
        gm->PlayButton();
        ASSERT_EQ(gm->gameState, GameState::Playing);
    }
    void TearDown() override {
        // Reduced motion is not reset by the base TearDown, so without this it could carry over
        // into later tests.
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
        // Just past the burst's length it must be gone. The check is skipped once a second ring
        // has been taken, since that ring starts a burst of its own.
        if (i == static_cast<int>(RaceEffects::kBurstSeconds * 60) + 1 && gm->annulusCount == 1) {
            EXPECT_EQ(Showing(RaceEffects::Kind::Burst), 0) << "the burst is short";
        }
    }
    // A boost of 1.5 seconds covers about 90 of the 150 frames, so this makes sure the loop
    // compared the streaks with the particle on, not just off.
    EXPECT_GT(boosted, 60);
    hand.Release();
}

TEST_F(RaceEffectsTest, ALostRunBreaksTheBallAndShakesTheViewUnlessMotionIsReduced) {
    const struct {
        const char* how;
        bool crash, reduced;
    } cases[] = {{"a fall", false, false},
                 {"a crash", true, false},
                 {"a fall, reduced motion", false, true},
                 {"a crash, reduced motion", true, true}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        eng::Accessibility::SetReducedMotion(c.reduced);
        if (!first) StartRun();
        first = false;
        // Hands off, the ball sinks to the ground; or it is steered into the nearest obstacle.
        eng::Vec3 obstacle{};
        // Finds the solid obstacle whose near face has the smallest z, the first one along the
        // track. Triggers with the same tag are passed over, because a crash needs a solid box.
        float nearest = 1e9f;
        for (auto& root : scene().roots())
            for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(false))
                if (box->tag() == "Obstacle" && !box->isTrigger && box->WorldBounds().min.z < nearest) {
                    nearest = box->WorldBounds().min.z;
                    obstacle = (box->WorldBounds().min + box->WorldBounds().max) * 0.5f;
                }
        Pilot pilot(scene());
        StickHand hand(c.crash ? pc->leftController.get() : nullptr);
        // Fetched after StartRun, since a new scene brings its own camera.
        auto& camera = CameraController::instance->transform();
        for (int i = 0; i < 60 * 30 && gm->gameState == GameState::Playing; ++i) {
            if (c.crash) hand.Set(pilot.SteerTowards(obstacle));
            scene().Tick();
        }
        hand.Release();
        ASSERT_NE(gm->gameState, GameState::Playing);
        // Level 0 tells a lost run from a win, which would have raised it to 1.
        ASSERT_EQ(gm->GetLevel(), 0);
        EXPECT_EQ(Showing(RaceEffects::Kind::Shard), RaceEffects::kShards);
        EXPECT_FALSE(pc->model->activeSelf()) << "the ball is in pieces";
        std::vector<eng::Vec3> seen{camera.position()};
        for (int i = 0; i < 60; ++i) {
            scene().Tick();
            seen.push_back(camera.position());
        }
        // Once the run is over the camera rests; only the shake moves it, and it ends where it was.
        const eng::Vec3 rest = seen.back();
        float moved = 0;
        for (const eng::Vec3& p : seen) {
            // Distance from rest is the sum of the three axis offsets, and the largest one is
            // kept. With reduced motion it must be exactly 0, with no tolerance.
            const eng::Vec3 d = p - rest;
            moved = std::max(moved, std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
        }
        if (c.reduced) {
            EXPECT_EQ(moved, 0);
        } else {
            EXPECT_GT(moved, 0.1f);
        }
        // Index 51 of 61 samples. The shake must be over nine frames before the last sample;
        // otherwise the sample taken as rest could itself be a shaken one.
        EXPECT_EQ(seen[seen.size() - 10], rest) << "the view comes back to rest";
        EXPECT_EQ(Showing(RaceEffects::Kind::Shard), 0);
    }
}

TEST_F(RaceEffectsTest, TheFinishThrowsConfettiOverTheWinPanelAndTheBallStaysWhole) {
    auto* finish = scene().Find("FinishLine");
    ASSERT_NE(finish, nullptr);
    const eng::Vec3 at = finish->transform().position();
    scene().Tick();
    // Four units short of the line, at 25 units a second, is about ten frames of flight, well
    // inside the 60 allowed.
    pc->transform().SetPosition({0, 20, at.z - 4});
    for (int i = 0; i < 60 && gm->gameState == GameState::Playing; ++i) scene().Tick();
    // A loss also ends in none once gameOver has passed, so it takes the level of 1 to show a win.
    ASSERT_EQ(gm->gameState, GameState::none);
    ASSERT_EQ(gm->GetLevel(), 1);
    auto* confetti = scene().FindObjectOfType<WinConfetti>();
    ASSERT_NE(confetti, nullptr) << "the win panel carries it";
    scene().RunSeconds(0.4f);
    EXPECT_EQ(confetti->Showing(), WinConfetti::kPieces);
    EXPECT_EQ(Showing(RaceEffects::Kind::Shard), 0);
    EXPECT_TRUE(pc->model->activeSelf());
    scene().RunSeconds(WinConfetti::kSeconds);
    EXPECT_EQ(confetti->Showing(), 0);
}

}  // namespace
