// Whole runs of the real game scene, played through the joystick by the scripted pilot.
#include <limits>

#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "race/CameraController.h"
#include "race/FinishBorder.h"
#include "race/Pilot.h"
#include "race/PlayerController.h"
#include "scene/GameScene.h"
#include "tests/race/RaceFixture.h"

namespace {

// Plays the loaded game scene from the menu on: Play starts the run, FlyWithPilot steers until it
// ends or a time limit is reached, and the tests judge the outcome from the game manager and the
// ball.
class RaceRunTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        eng::PlayerPrefs::SetInt("fly_gaming", 1);  // the name was confirmed: no login panel
        scene::RegisterGameScene(scene());
        scene().LoadScene(scene::kGameScene);
        scene().Tick();
        gm = GameManager::_gameManager;
        ASSERT_NE(gm, nullptr);
        auto* ball = scene().Find("Player");
        ASSERT_NE(ball, nullptr);
        pc = ball->GetComponent<PlayerController>();
        ASSERT_NE(pc, nullptr);
    }

    // Presses the menu's play button like a player, or calls it when the menu has none.
    void Play() {
        auto* button = scene().Find("PlayButton");
        // A missing button and one without a place on screen both give an empty value and lead to
        // the direct call. The press spans two ticks, one with the pointer down and one after it
        // is up.
        if (auto at = button ? eng::EventSystem::ScreenCenter(*button) : std::nullopt) {
            eng::Input::PointerDown(*at);
            scene().Tick();
            eng::Input::PointerUp(*at);
            scene().Tick();
        } else {
            gm->PlayButton();
        }
        ASSERT_EQ(gm->gameState, GameState::Playing);
    }

    // Flies with the pilot until the run ends; returns the seconds it lasted.
    float FlyWithPilot(float limit = 200) {
        Pilot pilot(scene());
        StickHand hand(pc->leftController.get());
        int frames = 0;
        // The limit is turned into frames at 60 a second: the default 200 allows 12000, and 0
        // allows none, so the function returns at once.
        while (gm->gameState == GameState::Playing && frames < static_cast<int>(limit * 60)) {
            // Read before the tick, because the frame that reaches the finish may multiply the
            // coins; what remains here is the count from before that frame.
            lastPlayingCoin = gm->CurrentCollectedCoin;
            hand.Set(pilot.Steer());
            scene().Tick();
            ++frames;
        }
        hand.Release();
        return static_cast<float>(frames) / 60;
    }

    eng::Vec3 Ball() const { return pc->transform().position(); }

    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    int lastPlayingCoin = 0;
};

TEST_F(RaceRunTest, ASteadyPilotReachesTheFinishAndIsRanked) {
    Play();
    const float seconds = FlyWithPilot();
    EXPECT_EQ(gm->gameState, GameState::none) << "ended at " << Ball().x << ", " << Ball().y << ", " << Ball().z;
    auto* finish = scene().FindObjectOfType<FinishBorder>(true);
    ASSERT_NE(finish, nullptr);
    EXPECT_GT(Ball().z, finish->transform().position().z - 10);
    EXPECT_GE(seconds, 30);
    EXPECT_LE(seconds, 60);
    EXPECT_EQ(gm->GetLevel(), 1);
    EXPECT_GT(gm->annulusCount, 5);
    EXPECT_GT(lastPlayingCoin, 0);
    const int c = lastPlayingCoin, now = gm->CurrentCollectedCoin;
    // The finish may leave the coins as they were or multiply them by 2, 5 or 10: 40 can end as
    // 40, 80, 200 or 400.
    EXPECT_TRUE(now == c || now == 2 * c || now == 5 * c || now == 10 * c) << c << " became " << now;
    if (gm->GameWinUI) {
        EXPECT_TRUE(gm->GameWinUI->activeSelf());
    }
    EXPECT_EQ(log->Count("游戏胜利"), 1u);
}

TEST_F(RaceRunTest, HandsOffTheBallSinksAndTheRunIsLostOnce) {
    eng::PlayerPrefs::SetInt("Shock", 1);
    Play();
    const float seconds = FlyWithPilot(0);  // no flying: just let it go
    (void)seconds;
    int frames = 0;
    while (gm->gameState == GameState::Playing && frames++ < 60 * 20) scene().Tick();
    // A fall is found in the ball's own update, so gameOver is still visible after that tick; the
    // frames that follow turn it into none.
    EXPECT_EQ(gm->gameState, GameState::gameOver);
    // It comes to rest on the ground, not half sunk into it, and stays there.
    const float radius = 0.5f * pc->transform().lossyScale().y;
    // The centre rests one radius above the ground: 0.5 for the unscaled sphere, times the scale
    // in y.
    EXPECT_FLOAT_EQ(Ball().y, radius);
    scene().RunSeconds(2);
    EXPECT_FLOAT_EQ(Ball().y, radius);
    EXPECT_EQ(gm->gameState, GameState::none);
    EXPECT_EQ(eng::Handheld::vibrationCount(), 1);
    if (gm->GameOverUI) {
        EXPECT_TRUE(gm->GameOverUI->activeSelf());
    }
    EXPECT_EQ(gm->GetLevel(), 0);
}

TEST_F(RaceRunTest, FlyingIntoAnObstacleLosesTheRun) {
    Play();
    const eng::BoxCollider* first = nullptr;
    // Starts at the largest float so that the first solid obstacle found replaces it. Strips carry
    // the same tag but are triggers, and a crash needs a solid box.
    float nearest = std::numeric_limits<float>::max();
    for (auto& root : scene().roots())
        for (auto* box : root->GetComponentsInChildren<eng::BoxCollider>(false))
            if (box->tag() == "Obstacle" && !box->isTrigger && box->WorldBounds().min.z < nearest) {
                nearest = box->WorldBounds().min.z;
                first = box;
            }
    ASSERT_NE(first, nullptr);
    const auto b = first->WorldBounds();
    const eng::Vec3 aim = (b.min + b.max) * 0.5f;
    Pilot pilot(scene());
    StickHand hand(pc->leftController.get());
    for (int i = 0; i < 60 * 30 && gm->gameState == GameState::Playing; ++i) {
        hand.Set(pilot.SteerTowards(aim));
        scene().Tick();
    }
    hand.Release();
    // Contacts come before the frame's updates, so the ball already turned gameOver into none.
    EXPECT_EQ(gm->gameState, GameState::none);
    EXPECT_EQ(log->Count("游戏结束"), 1u);
    if (gm->GameOverUI) {
        EXPECT_TRUE(gm->GameOverUI->activeSelf());
    }
    EXPECT_EQ(eng::Handheld::vibrationCount(), 0);  // "Shock" never set
}

TEST_F(RaceRunTest, ARingBoostsForASecondAndAHalfAndLoosensTheCamera) {
    Play();
    Pilot pilot(scene());
    StickHand hand(pc->leftController.get());
    for (int i = 0; i < 60 * 30 && gm->annulusCount == 0 && gm->gameState == GameState::Playing; ++i) {
        hand.Set(pilot.Steer());
        scene().Tick();
    }
    ASSERT_EQ(gm->annulusCount, 1);
    ASSERT_NE(CameraController::instance, nullptr);
    EXPECT_EQ(pc->speed, 35);
    // The boost's first step of 3/60 is already in, so the value is nearer 5.05 than 5.
    EXPECT_NEAR(CameraController::instance->Damping, 5, 0.1f);
    for (int i = 0; i < 30; ++i) {
        hand.Set(pilot.Steer());
        scene().Tick();
    }
    EXPECT_GT(CameraController::instance->Damping, 6.4f);
    EXPECT_EQ(pc->speed, 35);
    // 30 + 62 frames make 92, or 1.53 seconds, just past the boost's 1.5.
    for (int i = 0; i < 62; ++i) {
        hand.Set(pilot.Steer());
        scene().Tick();
    }
    hand.Release();
    // A second ring in that time would leave its own 10 on the speed and go on raising the
    // damping, so the last two checks hold for a single ring.
    ASSERT_EQ(gm->annulusCount, 1) << "the next ring came too soon for this check";
    EXPECT_EQ(pc->speed, 25);
    // Exact, since a lone boost settles the damping at 15 as it ends and no other one is left to
    // raise it.
    EXPECT_EQ(CameraController::instance->Damping, 15.0f);
}

}  // namespace
