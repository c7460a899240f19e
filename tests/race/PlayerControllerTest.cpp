/*
 * Calls the ball controller's trigger and collision handlers by hand and steps it with scene
 * ticks, then reads back speed, position, damping, texts and game state. The fixture wires
 * manager, text host, camera and ball together before a first tick, and then sets the game to
 * Playing. A tick is a sixtieth of a second, so 25 units a second shows up as 25/60 a frame.
 * Stored preferences are written before the tick or call that should read them.
 */
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "engine/FloatingText.h"
#include "engine/Physics.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "race/CameraController.h"
#include "race/PlayerController.h"
#include "race/TerrainManager.h"
#include "sdk/SDKManager.h"
#include "game/SkinSerial.h"
#include "tests/race/RaceFixture.h"

namespace {

using eng::Vec3;

// A ball, a controller and a camera, no track: contacts are reported by hand.
class PlayerTest : public RaceFixture {
protected:
    // Order matters: the base SetUp empties the scene, so it comes first, and the controller's
    // references are filled in before the tick that lets it start. Playing is set after that tick,
    // so the setup frame is not a flown one.
    void SetUp() override {
        RaceFixture::SetUp();
        gm = AddController();
        texts = &scene().CreateObject("FloatingTexts").AddComponent<eng::FloatingTextHost>();
        auto& camObject = scene().CreateObject("MainCamera");
        cam = &camObject.AddComponent<CameraController>();
        ball = &scene().CreateObject("Player");
        ball->transform().localPosition = {0, 10, 0};
        ball->AddComponent<eng::SphereCollider>();
        auto& model = scene().CreateObject("Model", ball);
        model.AddComponent<eng::MeshRenderer>();
        particle = &scene().CreateObject("BoostParticle", ball);
        particle->SetActive(false);
        pc = &ball->AddComponent<PlayerController>();
        pc->model = model.handle();
        pc->Particle = particle->handle();
        pc->inputsmoothness = 40;
        scene().Tick();
        gm->flow.SetForTests(GameState::Playing);
    }
    eng::Collider& Other(const std::string& name, const std::string& tag = "Untagged") {
        auto& o = scene().CreateObject(name);
        o.SetTag(tag);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.transform().localPosition = {0, -1000, 0};  // far from the ball: only hand-made reports
        return box;
    }
    Vec3 pos() const { return ball->transform().position(); }

    GameManager* gm = nullptr;
    eng::FloatingTextHost* texts = nullptr;
    CameraController* cam = nullptr;
    eng::GameObject *ball = nullptr, *particle = nullptr;
    PlayerController* pc = nullptr;
};

TEST_F(PlayerTest, StartSetsTheDefaultSpeedAndTheTextHost) {
    EXPECT_EQ(pc->speed, 25);
    EXPECT_EQ(pc->HUDRoot.get(), texts);
    EXPECT_EQ(pc->manager.get(), gm);
}

TEST_F(PlayerTest, BoundsHoldTheBallInside) {
    gm->flow.SetForTests(GameState::none);  // nothing moves; only the bounds act
    // x is held between -248 and 270 and y to at most 200, while z passes through. A value on a
    // bound stays put and 271 becomes 270. The last case breaks two bounds in one frame.
    const struct {
        Vec3 from, to;
    } cases[] = {
        {{-248, 10, 5}, {-248, 10, 5}},   {{-300, 10, 5}, {-248, 10, 5}}, {{270, 10, 5}, {270, 10, 5}},
        {{271, 10, 5}, {270, 10, 5}},     {{0, 200, 5}, {0, 200, 5}},     {{0, 250, 5}, {0, 200, 5}},
        {{-500, 300, 5}, {-248, 200, 5}},
    };
    for (const auto& c : cases) {
        ball->transform().SetPosition(c.from);
        scene().Tick();
        EXPECT_EQ(pos(), c.to);
    }
}

TEST_F(PlayerTest, FlyingStraightSinksAndAdvances) {
    const Vec3 before = pos();
    scene().Tick();
    EXPECT_NEAR(pos().y, before.y - 0.06f, 1e-5f);
    EXPECT_NEAR(pos().z, before.z + 25.0f / 60, 1e-5f);
    EXPECT_TRUE(ball->transform().rotation().ApproxEquals(eng::Quat::Euler(90, 0, 0)));
}

TEST_F(PlayerTest, AffixedOnlyBelowHeightFiveOverAZone) {
    auto& zone = Other("Affix", "Obstacle");
    auto& plain = Other("Grass");
    const struct {
        float y;
        eng::Collider* with;
        bool affixed;
    } cases[] = {{4.99f, &zone, true}, {5, &zone, false}, {1, &plain, false}};
    for (const auto& c : cases) {
        ball->transform().SetPosition({0, c.y, 0});
        pc->OnTriggerStay(*c.with);
        EXPECT_EQ(pc->isAffixed, c.affixed) << c.y;
    }
    // The loop left the ball at height 1, so staying in the zone turns the flag on. Leaving the
    // plain collider then turns it off: the exit need not name the zone itself.
    pc->OnTriggerStay(zone);
    pc->OnTriggerExit(plain);
    EXPECT_FALSE(pc->isAffixed);
    ball->transform().SetPosition({0, 1, 0});
    gm->flow.SetForTests(GameState::none);
    pc->OnTriggerStay(zone);
    EXPECT_FALSE(pc->isAffixed);  // only while playing
}

TEST_F(PlayerTest, AStretchOfExactlyThirtyPaysNothingTheNextStepPays) {
    // A stretch pays once it is longer than 30. The first frame brings it to exactly 30 and shows
    // no text; the second makes it 60, which counts in full and sets the running _value back to 0.
    eng::PlayerPrefs::SetInt("S", 30);
    pc->speed = 0;  // every step is exactly 30
    scene().Tick();
    EXPECT_EQ(texts->shownCount(), 0u);
    EXPECT_EQ(gm->unAffixedDis, 0);
    scene().Tick();
    EXPECT_EQ(texts->shownCount(), 1u);
    EXPECT_EQ(gm->unAffixedDis, 60);  // the whole distance since the last award
    EXPECT_EQ(pc->_value, 0);
    ASSERT_FALSE(texts->items().empty());
    const auto& spec = texts->items().back().spec;
    // Searching backwards from index 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(spec.text.rfind("$ ", 0), 0u);
    EXPECT_GE(spec.riseSpeed, 5);
    EXPECT_LE(spec.riseSpeed, 9);
    EXPECT_EQ(spec.riseSpeed, static_cast<float>(static_cast<int>(spec.riseSpeed)));
    EXPECT_GE(spec.yOffset, -4.0f);
    EXPECT_LE(spec.yOffset, -3.8f);
    EXPECT_EQ(spec.fontSize, 70);
}

// Added to every step, a stored "S" of -1 or INT_MIN flew the ball backwards and INT_MAX past
// everything: no run ended. It counts from 0 to the shortest piece of the laid track.
TEST_F(PlayerTest, AStoredForwardBonusCountsOnlyWithinTheShortestPiece) {
    auto& track = scene().CreateObject("TerrainManager").AddComponent<TerrainManager>();
    track.lengths = {620, 310, 480};
    pc->speed = 60;  // one unit a step
    // The shortest length is 310, so a stored 310 is added (1 + 310 = 311) while 311 and the
    // negative values are ignored. Ignored means the frame still moves by speed alone, 60/60 = 1.
    const struct {
        int stored;
        float step;
    } cases[] = {{0, 1}, {310, 311}, {311, 1}, {-1, 1}, {-30, 1}, {INT_MAX, 1}, {INT_MIN, 1}};
    eng::ScopedLogCapture log;
    for (const auto& c : cases) {
        eng::PlayerPrefs::SetInt("S", c.stored);
        for (int i = 0; i < 3; ++i) {
            const float z = pos().z;
            scene().Tick();
            EXPECT_FLOAT_EQ(pos().z - z, c.step) << c.stored;
        }
        // One line is expected for a refused value, which shows as a step of 1. Zero also steps by
        // 1 but lies in range, so it must log nothing.
        EXPECT_EQ(log->Count("stored S = " + std::to_string(c.stored)), c.step == 1 && c.stored != 0 ? 1u : 0u)
            << "one line for the value, not one a step";
    }
}

TEST_F(PlayerTest, StoredLevelsBelowOnePayAsLevelOne) {
    // Odd preferences: the awards read the first rows instead of overflowing.
    for (const char* key : {"speed_up_level", "gold_level", "earning_level"})
        eng::PlayerPrefs::SetInt(key, std::numeric_limits<int>::min());
    eng::PlayerPrefs::SetInt("S", 31);
    pc->speed = 0;
    scene().Tick();
    ASSERT_EQ(texts->shownCount(), 1u);
    const int one = AwardValue::Row(gm->awardVal->unAffixedGolds, 0).mutli * 10;
    EXPECT_EQ(texts->items().back().spec.text, "$ " + GameManager::GetValueStr(one));
}

TEST_F(PlayerTest, TwoRingsStackTheirBoostsAndEachTakesItsOwnBack) {
    auto& ring = Other("Point7");
    pc->OnTriggerEnter(ring);
    EXPECT_EQ(pc->speed, 35);
    EXPECT_NEAR(cam->Damping, 5.05f, 1e-4f);  // 5, and the boost's first step adds 3 x 1/60
    EXPECT_TRUE(particle->activeSelf());
    scene().RunSeconds(0.5f);
    EXPECT_GT(cam->Damping, 6.4f);
    pc->OnTriggerEnter(ring);
    EXPECT_EQ(pc->speed, 45);
    EXPECT_EQ(gm->annulusCount, 2);
    EXPECT_EQ(gm->unaffixed_annulus, 80);
    // Now 1.55 seconds after the first ring and 1.05 after the second. A boost lasts 1.5 seconds,
    // so the first has taken back its 10 (45 to 35) and the second has not. They share one
    // particle, and the first to end switches it off.
    scene().RunSeconds(1.05f);
    EXPECT_EQ(pc->speed, 35);
    EXPECT_NEAR(cam->Damping, 15.0f, 0.2f);  // the first to end settles it; the second goes on raising it
    EXPECT_FALSE(particle->activeSelf());
    // The second boost is over too. A return to 25 shows that a boost subtracts its 10; restoring
    // the speed found at its start would leave 35 here.
    scene().RunSeconds(0.5f);
    EXPECT_EQ(pc->speed, 25);
    EXPECT_TRUE(log->Contains("Point"));
}

TEST_F(PlayerTest, AfterARingSkinChangesNoLongerReachTheBall) {
    SkinSerial skin{"icon", 0, 40, 30, "skin3"};
    EventManager::Instance().DispatchEvent("skin_change", std::any(skin));
    EXPECT_EQ(pc->speed, 40);
    EXPECT_EQ(pc->skinBaseGold, 30);
    EXPECT_EQ(pc->model->GetComponent<eng::MeshRenderer>()->material->mainTexture, "skin3");
    EventManager::Instance().DispatchEvent("skin_change", std::any(42));  // not a skin: logged, ignored
    EXPECT_TRUE(log->Contains("skin_change without a skin record", eng::LogLevel::Error));
    // The ring adds 10 to the skin's 40. If the ball were still listening, the later skin would
    // replace that with its 90.
    pc->OnTriggerEnter(Other("Point1"));
    skin.speed = 90;
    EventManager::Instance().DispatchEvent("skin_change", std::any(skin));
    EXPECT_EQ(pc->speed, 50);
}

TEST_F(PlayerTest, ReleasingMidTurnKeepsTheDriftAndTheBank) {
    auto& stick = scene().CreateObject("Joystick").AddComponent<eng::Joystick>();
    pc->leftController = stick.handle<eng::Joystick>();
    eng::Input::PointerDown({0, 0});
    stick.BeginDrag({0, 0});
    stick.Drag({stick.radius, 0});
    scene().Tick();
    eng::Input::PointerUp({0, 0});
    stick.EndDrag();
    scene().Tick();
    // Measured from the second frame after release, so it is the kept deflection of 1 that moves
    // the ball, by inputsmoothness / 60 a frame.
    const float x = pos().x;
    scene().Tick();
    EXPECT_EQ(pc->tempX, 1);
    EXPECT_NEAR(pos().x - x, 40.0f / 60, 1e-4f);
    const eng::Quat banked = eng::Quat::AngleAxis(-15, {0, 0, 1}) * eng::Quat::Euler(90, 0, 0);
    EXPECT_TRUE(ball->transform().rotation().ApproxEquals(banked));
}

// Keys are full or nothing; let go, they settle on the deflection that holds the height, so a
// keyboard can fly level at any height (a drag let go keeps its deflection, as above).
TEST_F(PlayerTest, KeysLetGoSettleOnHoldingTheHeight) {
    pc->leftController = scene().CreateObject("Joystick").AddComponent<eng::Joystick>().handle<eng::Joystick>();
    const struct {
        eng::Vec2 keys;
        float climbs;  // sign of the height change while held
    } cases[] = {{{0, 1}, 1}, {{0, -1}, -1}, {{1, 1}, 1}, {{-1, 0}, -1}};
    // With no vertical deflection the ball sinks, as the sideways case {-1, 0} shows. The
    // deflection that holds the height is therefore above zero, and easing back to 0 would not fly
    // level.
    for (const auto& c : cases) {
        ball->transform().SetPosition({0, 100, 0});
        eng::Input::SetKeyStick(c.keys);
        for (int i = 0; i < 30; ++i) scene().Tick();
        EXPECT_EQ(pos().y > 100 ? 1.0f : -1.0f, c.climbs);
        eng::Input::SetKeyStick({});
        const float letGo = pos().y;
        const float drift = pos().x;
        for (int i = 0; i < 12; ++i) scene().Tick();
        EXPECT_NEAR(pc->tempY, pc->HoldDeflection(), 1e-5f);
        EXPECT_EQ(pc->tempX, 0);
        EXPECT_NEAR(pos().y, letGo, 2.4f) << "the ease carries it on by less than the ball's width";
        EXPECT_NEAR(pos().x, drift, 2.4f);
        const float settled = pos().y, settledX = pos().x;
        for (int i = 0; i < 600; ++i) scene().Tick();
        EXPECT_NEAR(pos().y, settled, 0.01f) << "ten seconds later it flies at the same height";
        // Exact, unlike the height: the sideways deflection settles on 0 itself, the vertical one
        // merely close to its holding value.
        EXPECT_EQ(pos().x, settledX);
    }
    // A drag after the keys goes by the pointer's rule again: let go, it keeps its deflection.
    auto* stick = pc->leftController.get();
    eng::Input::PointerDown({0, 0});
    stick->BeginDrag({0, 0});
    // Half the radius upwards is a deflection of 0.5. The 30 frames after release are more than
    // the 12 in which the keys' rule settles, so a wrong choice of rule would show.
    stick->Drag({0, stick->radius / 2});
    scene().Tick();
    eng::Input::PointerUp({0, 0});
    stick->EndDrag();
    for (int i = 0; i < 30; ++i) scene().Tick();
    EXPECT_FLOAT_EQ(pc->tempY, 0.5f);
}

TEST_F(PlayerTest, ARingAfterTheRunCountsButPaysNothing) {
    gm->flow.SetForTests(GameState::none);
    const int coins = gm->CurrentCollectedCoin;
    pc->OnTriggerEnter(Other("Point1"));
    scene().Tick();
    EXPECT_EQ(pc->speed, 35);
    EXPECT_EQ(gm->annulusCount, 1);
    EXPECT_EQ(texts->shownCount(), 0u);
    EXPECT_EQ(gm->CurrentCollectedCoin, coins);
}

// Stands for the phone, the controller or the browser.
class CountingHost : public eng::VibrationHost {
public:
    explicit CountingHost(int& pulses) : pulses_(pulses) {}
    void Pulse() override { ++pulses_; }

private:
    // Refers to a counter in the test body that must outlive this host. Handheld owns the host
    // from Install on, and the test resets Handheld before the counter goes out of scope.
    int& pulses_;
};

TEST_F(PlayerTest, AFallEndsTheRunOnceAndVibratesOnlyWithShockOn) {
    // The stored switch: never set, off, on, and a value the game never writes.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 0}};
    for (const auto& [stored, shock] : cases) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "never set");
        eng::Handheld::ResetForTests();
        int pulses = 0;
        eng::Handheld::Install(std::make_unique<CountingHost>(pulses));
        // Keeps the cases independent of their order: without it, a case that stores nothing would
        // inherit the value before it.
        eng::PlayerPrefs::DeleteKey("Shock");
        if (stored) eng::PlayerPrefs::SetInt("Shock", *stored);
        gm->flow.SetForTests(GameState::Playing);
        // One frame's sink of 0.06 takes 0.01 below the ground, so the fall comes in this very
        // tick.
        ball->transform().SetPosition({0, 0.01f, 0});
        scene().Tick();
        EXPECT_EQ(gm->gameState, GameState::gameOver);
        for (int i = 0; i < 5; ++i) scene().Tick();
        EXPECT_EQ(gm->gameState, GameState::none);
        EXPECT_EQ(eng::Handheld::vibrationCount(), shock);
        EXPECT_EQ(pulses, shock) << "the host makes each vibration";
        eng::Handheld::ResetForTests();
    }
}

TEST_F(PlayerTest, ANameWithPointAndFinishIsARingThenTheFinish) {
    const int level = gm->GetLevel();
    // The name matches both kinds of contact in one call. The ring gives its speed and count
    // first, and the finish still ends the run and raises the level, with no tick in between.
    pc->OnTriggerEnter(Other("PointFinish"));
    EXPECT_EQ(pc->speed, 35);
    EXPECT_EQ(gm->annulusCount, 1);
    EXPECT_EQ(gm->gameState, GameState::none);
    EXPECT_EQ(gm->GetLevel(), level + 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("run_gold_unpaid", -1), gm->CurrentCollectedCoin);
    EXPECT_TRUE(log->Contains("游戏胜利"));
    EXPECT_EQ(eng::Handheld::vibrationCount(), 0);
}

TEST_F(PlayerTest, TheRaceLevelStopsAtTheTopOfTheIntRange) {
    gm->SetLevel(INT_MAX);
    pc->OnTriggerEnter(Other("Finish"));
    EXPECT_EQ(gm->GetLevel(), INT_MAX);
}

TEST_F(PlayerTest, AnObstacleEndsTheRunAsALoss) {
    // Built without Other, which makes triggers; a solid hit arrives through OnCollisionEnter. No
    // tick follows, so gameOver can be read before the ball's update moves it on to none.
    auto& rock = scene().CreateObject("Rock");
    rock.SetTag("Obstacle");
    pc->OnCollisionEnter(rock.AddComponent<eng::BoxCollider>());
    EXPECT_EQ(gm->gameState, GameState::gameOver);
    EXPECT_TRUE(log->Contains("游戏结束"));
    EXPECT_EQ(SDKManager::Instance()->timer, 0);
    EXPECT_TRUE(SDKManager::Instance()->IsShow);
}

}  // namespace
