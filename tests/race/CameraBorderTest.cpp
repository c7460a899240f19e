/*
 * Checks the race camera and the borders of the track by stepping a small scene and reading
 * positions, view angles and colours. One fixture builds a camera that follows a ball, flashes and
 * widens its view; the other builds a single border strip and calls its trigger handlers directly.
 * Effects advance only when the scene is run, at 60 frames a second, so the expected values follow
 * from frame counts.
 */
#include <algorithm>

#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "race/BaseCamera.h"
#include "race/Border.h"
#include "race/CameraController.h"
#include "race/FinishBorder.h"
#include "tests/race/RaceFixture.h"

namespace {

using eng::Vec3;

class CameraTest : public RaceFixture {
protected:
    // The target and the flash are wired before the first tick, so the components start with both
    // in place. Play begins only after that tick. The scene owns the objects; the raw pointers are
    // for the tests to reach them.
    void SetUp() override {
        RaceFixture::SetUp();
        gm = AddController();
        ball = &scene().CreateObject("Player");
        cameraObject = &scene().CreateObject("MainCamera");
        cam = &cameraObject->AddComponent<eng::Camera>();
        flash = &cameraObject->AddComponent<eng::FlashFilter>();
        flash->SetEnabled(false);
        follow = &cameraObject->AddComponent<CameraController>();
        follow->target = ball->handle();
        follow->flashWhiteEffect = flash->handle<eng::FlashFilter>();
        boost = &cameraObject->AddComponent<BaseCamera>();
        scene().Tick();
        gm->flow.SetForTests(GameState::Playing);
    }
    GameManager* gm = nullptr;
    eng::GameObject *ball = nullptr, *cameraObject = nullptr;
    eng::Camera* cam = nullptr;
    eng::FlashFilter* flash = nullptr;
    CameraController* follow = nullptr;
    BaseCamera* boost = nullptr;
};

TEST_F(CameraTest, FollowClosesAFixedShareOfTheGapEachFrame) {
    EXPECT_EQ(CameraController::instance, follow);
    // The share is Damping divided by 60 and capped at 1. With 15 the camera covers 25 of the 100
    // units in one frame; 120 would give 2, and the cap makes it land on the ball instead of
    // overshooting.
    const struct { float damping, share; } cases[] = {{15, 0.25f}, {5, 5.0f / 60}, {120, 1}};
    for (const auto& c : cases) {
        cameraObject->transform().SetPosition({0, 0, 0});
        ball->transform().SetPosition({0, 0, 100});
        follow->Damping = c.damping;
        scene().Tick();
        EXPECT_NEAR(cameraObject->transform().position().z, 100 * c.share, 1e-3f) << c.damping;
    }
}

TEST_F(CameraTest, OutsideARunTheCameraStays) {
    gm->flow.SetForTests(GameState::none);
    cameraObject->transform().SetPosition({1, 2, 3});
    ball->transform().SetPosition({0, 0, 100});
    scene().RunFrames(5);
    EXPECT_EQ(cameraObject->transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(CameraTest, FlashGoesOffThreeSecondsAfterTheFirstCall) {
    follow->OpenEffect();
    EXPECT_TRUE(flash->enabled());
    scene().RunSeconds(2);
    // The second call at two seconds must not extend the flash: it is still on at 2.95 and off at
    // 3.05, where a restarted timer would have kept it until 5.
    follow->OpenEffect();
    scene().RunSeconds(0.95f);
    EXPECT_TRUE(flash->enabled());
    scene().RunSeconds(0.1f);
    EXPECT_FALSE(flash->enabled());
}

// A ring every frame: the flash starts over at most three times a second, and with reduced
// motion it is one steady tint for as long as it is on, never a glow that comes and goes.
TEST_F(CameraTest, FlashStartsAtMostThreeTimesASecondAndHoldsStillWithReducedMotion) {
    int starts = 0;
    double lastStart = -1;
    float lowest = 1, highest = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        follow->CloseEffect();
        follow->OpenEffect();
        // The start time changes only when the flash really starts over, so a new value marks a
        // new start even though the effect is closed and opened every frame.
        if (flash->enabledAt() != lastStart) {
            EXPECT_TRUE(lastStart < 0 || flash->enabledAt() - lastStart >= 1.0 / 3 - 1e-6) << flash->enabledAt();
            lastStart = flash->enabledAt();
            ++starts;
        }
        const float steady = eng::FlashFilter::Strength(eng::Time::time() - flash->enabledAt(), true);
        lowest = std::min(lowest, steady);
        highest = std::max(highest, steady);
        scene().Tick();
    }
    // Ten seconds at three starts each make 30, plus the one at time zero. The lower bound makes
    // sure the limit does not swallow most of the starts.
    EXPECT_LE(starts, 31);
    EXPECT_GE(starts, 20);
    EXPECT_EQ(lowest, highest);
    EXPECT_GT(lowest, 0);
    const struct {
        double age;
        // The normal glow fades out within half a second, fitting (1 - 2 * age) squared: a quarter
        // second in, 0.5 squared is 0.25. A negative age gives no glow.
        float strength;
    } glow[] = {{0, 1}, {0.25, 0.25f}, {0.5, 0}, {2.9, 0}, {-1, 0}};
    for (const auto& g : glow) EXPECT_NEAR(eng::FlashFilter::Strength(g.age, false), g.strength, 1e-4f) << g.age;
}

TEST_F(CameraTest, BoostViewTakesTimeInProportionToTheWayLeft) {
    // The full way from 60 to 80 takes one second, so half a second reaches 70.
    boost->SetBoostView(true);  // the first step runs at once: 30 steps are half a second
    scene().RunFrames(29);
    EXPECT_NEAR(cam->fieldOfView, 70, 1e-3f);
    boost->SetBoostView(false);  // from halfway: half the time back
    // Ten degrees are left, which take 30 steps. After 1 + 28 of them the view is still about a
    // third of a degree short; two more frames bring it to exactly 60.
    scene().RunFrames(28);
    EXPECT_GT(cam->fieldOfView, 60.2f);
    scene().RunFrames(2);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
}

TEST_F(CameraTest, BoostViewAlreadyReachedWritesNothing) {
    cam->fieldOfView = 80;
    boost->SetBoostView(true);
    cam->fieldOfView = 33;  // a write by the routine would undo this
    scene().RunFrames(3);
    EXPECT_EQ(cam->fieldOfView, 33.0f);
}

TEST_F(CameraTest, EqualViewsEndInFiniteTimeAndLogOnce) {
    // With no distance between the two views there is nothing to scale the time by. The way back
    // from 50 must still finish, leave no routine running, and log the matter once for both calls.
    boost->m_FOVOnBoost = boost->m_DefaultFOV;
    const size_t routines = scene().routineCount();
    boost->SetBoostView(true);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    cam->fieldOfView = 50;
    boost->SetBoostView(false);
    scene().RunSeconds(1.1f);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    EXPECT_EQ(scene().routineCount(), routines);
    EXPECT_EQ(log->Count("boost view equals the default view"), 1u);
}

class BorderTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        auto& strip = scene().CreateObject("BorderLeft");
        sprite = &strip.AddComponent<eng::SpriteRenderer>();
        border = &strip.AddComponent<Border>();
        strip.AddComponent<eng::BoxCollider>().isTrigger = true;
    }
    // Gives the handlers a collider whose object carries the wanted name; no movement or contact
    // is needed.
    eng::Collider& Visitor(const std::string& name) {
        auto& o = scene().CreateObject(name);
        return o.AddComponent<eng::SphereCollider>();
    }
    float alpha() const { return sprite->material->color.a; }
    eng::SpriteRenderer* sprite = nullptr;
    Border* border = nullptr;
};

TEST_F(BorderTest, OnlyTheBallByItsWholeNameFadesTheStrip) {
    EXPECT_EQ(sprite->material->color, (eng::Color{1, 1, 1, 0}));
    // A longer name, another case and a shorter name: none of them may pass for the ball, though
    // each is still logged.
    for (const char* name : {"Player2", "player", "Play"}) {
        border->OnTriggerEnter(Visitor(name));
        scene().RunSeconds(1);
        EXPECT_EQ(alpha(), 0.0f) << name;
        EXPECT_TRUE(log->Contains(std::string("border: ") + name));
    }
    border->OnTriggerEnter(Visitor("Player"));
    scene().RunSeconds(1);
    EXPECT_NEAR(alpha(), 0.5f, 0.01f);
}

TEST_F(BorderTest, AQuickExitFadesOutWhileTheFadeInRunsOn) {
    auto& ball = Visitor("Player");
    border->OnTriggerEnter(ball);
    scene().RunSeconds(1);
    border->OnTriggerExit(ball);
    // Both write every frame: +0.5/s and -0.5/s from 0.5; the fade-out writes last.
    scene().RunSeconds(1);
    EXPECT_NEAR(alpha(), 0.0f, 0.02f);
    // The extra time lets both fades run out. The strip must stay clear and no routine may be left
    // behind.
    scene().RunSeconds(3.1f);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(scene().routineCount(), 0u);
}

TEST_F(BorderTest, TheFinishRisesOnlyAboveHeightHundred) {
    auto& ball = scene().CreateObject("Player");
    auto& finish = scene().CreateObject("FinishLine");
    finish.transform().localPosition = {7, 3, 500};
    finish.AddComponent<FinishBorder>().player = ball.handle();
    const struct {
        float y;
        Vec3 expected;
    } cases[] = {{100, {0, 0, 500}}, {100.01f, {0, 100.01f, 500}}, {150, {0, 150, 500}}, {20, {0, 0, 500}}};
    for (const auto& c : cases) {
        ball.transform().SetPosition({3, c.y, 10});
        scene().Tick();
        EXPECT_EQ(finish.transform().position(), c.expected) << c.y;
    }
}

}  // namespace
