/*
 * Checks which trigger and collision callbacks two colliders cause as one is moved, and that
 * callbacks stored around the engine no longer reach a destroyed component. Build makes a ball
 * with a rigidbody and a still gate, each with a probe writing to the shared journal; the tests
 * then place the ball, tick the scene and read the contact lines. The handle tests leave callbacks
 * with a message, a button, a tween and a coroutine, destroy the receiver or the target, and run
 * enough frames for them to have fired.
 */
#include <gmock/gmock.h>

#include "engine/MessageQueue.h"
#include "engine/Physics.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

enum class Shape { Box, Sphere };

// Sets no size, so the distances in the tests rest on the component defaults: a box of side 1 and
// a sphere of radius 0.5.
eng::Collider& AddCollider(eng::GameObject& object, Shape shape, bool trigger) {
    eng::Collider* c = nullptr;
    if (shape == Shape::Box)
        c = &object.AddComponent<eng::BoxCollider>();
    else
        c = &object.AddComponent<eng::SphereCollider>();
    c->isTrigger = trigger;
    return *c;
}

class PhysicsTest : public EngineTest {
protected:
    // The ball carries the rigidbody; the gate sits still at the origin.
    void Build(Shape ballShape, Shape gateShape, bool ballTrigger, bool gateTrigger) {
        ball = &scene().CreateObject("Ball");
        ball->SetTag("Player");
        ball->AddComponent<eng::Rigidbody>();
        AddCollider(*ball, ballShape, ballTrigger);
        AddProbe(*ball, "ball");
        gate = &scene().CreateObject("Gate");
        gate->SetTag("Finish");
        AddCollider(*gate, gateShape, gateTrigger);
        AddProbe(*gate, "gate");
        // One frame ten units apart lets the shapes begin separated, so the first overlap in a
        // test is a real enter.
        MoveBall({0, 0, -10});
        scene().Tick();
    }
    void MoveBall(eng::Vec3 p) { ball->transform().SetPosition(p); }
    // Keeps the journal's order but drops lifecycle lines such as Awake and Update, so that tests
    // can compare the contacts exactly.
    std::vector<std::string> Contacts() const {
        std::vector<std::string> out;
        for (auto& l : journal.lines)
            if (l.find("Trigger") != std::string::npos || l.find("Collision") != std::string::npos) out.push_back(l);
        return out;
    }

    eng::GameObject* ball = nullptr;
    eng::GameObject* gate = nullptr;
};

struct PairCase {
    Shape ball, gate;
    bool ballTrigger, gateTrigger;
};

TEST_F(PhysicsTest, TriggerPairsReportEnterEveryStayAndExit) {
    for (const PairCase c :
         {PairCase{Shape::Sphere, Shape::Box, false, true}, PairCase{Shape::Box, Shape::Box, true, false},
          PairCase{Shape::Sphere, Shape::Sphere, false, true}, PairCase{Shape::Box, Shape::Sphere, false, true}}) {
        Fresh();
        journal.lines.clear();
        // Points ball and gate at newly created objects, so pointers from the previous round are
        // not used again.
        Build(c.ball, c.gate, c.ballTrigger, c.gateTrigger);
        MoveBall({0, 0, 0.3f});
        // Of the three overlapping frames the first gives Enter and the other two give Stay. Of
        // the two frames apart, the first gives Exit and the second nothing. Within a frame the
        // ball's line precedes the gate's.
        scene().RunFrames(3);
        MoveBall({0, 0, 10});
        scene().RunFrames(2);
        EXPECT_THAT(Contacts(), ElementsAre("ball:TriggerEnter:Gate/Finish", "gate:TriggerEnter:Ball/Player",
                                            "ball:TriggerStay:Gate/Finish", "gate:TriggerStay:Ball/Player",
                                            "ball:TriggerStay:Gate/Finish", "gate:TriggerStay:Ball/Player",
                                            "ball:TriggerExit:Gate/Finish", "gate:TriggerExit:Ball/Player"))
            << static_cast<int>(c.ball) << static_cast<int>(c.gate);
    }
}

TEST_F(PhysicsTest, SolidPairsReportCollisionEnterOncePerTouch) {
    for (const PairCase c :
         {PairCase{Shape::Sphere, Shape::Box, false, false}, PairCase{Shape::Box, Shape::Sphere, false, false}}) {
        Fresh();
        journal.lines.clear();
        Build(c.ball, c.gate, false, false);
        MoveBall({0, 0.2f, 0});
        // Four frames in contact still give one line per side; solid pairs add nothing here while
        // they stay in touch.
        scene().RunFrames(4);
        EXPECT_THAT(Contacts(), ElementsAre("ball:CollisionEnter:Gate/Finish", "gate:CollisionEnter:Ball/Player"));
        MoveBall({0, 5, 0});
        scene().Tick();
        MoveBall({0, 0, 0});
        scene().Tick();
        // The journal was not cleared: two lines from the first touch and two from the second make
        // four, so the separation in between added none.
        EXPECT_EQ(Contacts().size(), 4u) << "a new touch is a new enter";
    }
}

TEST_F(PhysicsTest, SphereMeetsBoxByDistanceNotByItsBounds) {
    Build(Shape::Sphere, Shape::Box, false, true);
    // Unit box and ball of radius 0.5: off the corner the bounds overlap, the shapes do not.
    MoveBall({0.9f, 0.9f, 0});
    // The nearest box point is the corner (0.5, 0.5), 0.4 away on both axes. That makes about 0.57
    // in a straight line, more than the radius of 0.5.
    scene().Tick();
    EXPECT_TRUE(Contacts().empty());
    MoveBall({0.9f, 0, 0});
    // Now the nearest point lies on the face at x = 0.5, only 0.4 away, so both sides get an
    // Enter.
    scene().Tick();
    EXPECT_EQ(Contacts().size(), 2u);
}

TEST_F(PhysicsTest, SwitchingATriggerOffEndsTheOverlap) {
    Build(Shape::Sphere, Shape::Box, false, true);
    MoveBall({0, 0, 0});
    scene().Tick();
    // Looked up by the base type, which finds the box collider. The next frame has to report Exit
    // in place of Stay, although the ball has not moved.
    gate->GetComponent<eng::Collider>()->SetEnabled(false);
    scene().Tick();
    EXPECT_EQ(journal.Count("ball:TriggerExit:Gate/Finish"), 1u);
    EXPECT_EQ(journal.Count("ball:TriggerStay:Gate/Finish"), 0u);
}

TEST_F(PhysicsTest, DestroyedColliderIsNeverReportedAndANewOneStartsAfresh) {
    Build(Shape::Sphere, Shape::Box, false, true);
    MoveBall({0, 0, 0});
    scene().Tick();
    scene().Destroy(*gate);
    scene().RunFrames(2);
    EXPECT_EQ(journal.Count("gate:TriggerStay:Ball/Player"), 0u);

    auto& next = scene().CreateObject("Gate2");
    AddCollider(next, Shape::Box, true);
    scene().Tick();
    // The new gate has no tag of its own, hence "Untagged", and no probe, so only the ball's side
    // is written.
    EXPECT_EQ(journal.Count("ball:TriggerEnter:Gate2/Untagged"), 1u);
}

// ---- Nothing stored calls into a destroyed component ----

class Receiver : public eng::Component {
public:
    explicit Receiver(Journal& journal) : journal_(journal) {}
    void Note(const std::string& what) { journal_.Add("receiver:" + what); }

private:
    Journal& journal_;
};

// Holds a raw pointer across the suspension. Resuming after the receiver is gone would use a
// dangling pointer, so the routine has to stop with the component that started it.
eng::Routine NoteLater(Receiver* receiver) {
    co_await eng::NextFrame{};
    receiver->Note("routine");
}

using HandleTest = EngineTest;

TEST_F(HandleTest, StoredCallbacksNeverReachADestroyedReceiver) {
    auto& object = scene().CreateObject("Receiver");
    auto& receiver = object.AddComponent<Receiver>(journal);
    receiver.RegisterMessage("Ping", [&receiver](const std::string&) { receiver.Note("message"); });
    auto handle = receiver.handle<Receiver>();

    auto& ui = scene().CreateObject("Button");
    auto& button = ui.AddComponent<eng::Button>();
    // Passing the receiver ties the listener to its life. The listener added next has no owner and
    // must still fire.
    button.onClick.AddListener(receiver, [&receiver] { receiver.Note("click"); });
    button.onClick.AddListener([this] { journal.Add("unbound click"); });
    auto& rect = ui.AddComponent<eng::RectTransform>();
    // The tween moves the button's rect, which lives on, while the completion belongs to the
    // receiver. Guard therefore has to silence the callback without stopping the tween.
    eng::Tweens::MoveAnchorY(rect, 100, 0.5f).OnComplete(receiver.Guard([&receiver] { receiver.Note("tween"); }));
    receiver.StartCoroutine(NoteLater(&receiver));

    scene().Destroy(object);
    // Outside a frame the destruction is complete on return, so the handle is already empty.
    EXPECT_FALSE(handle);
    eng::ScopedLogCapture log;
    eng::MessageQueue::Post("Receiver", "Ping", "");
    // Enough frames to outlast the half-second tween, as the final position below confirms.
    scene().RunFrames(40);
    button.Click();

    EXPECT_TRUE(journal.lines == std::vector<std::string>{"unbound click"}) << ::testing::PrintToString(journal.lines);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100) << "the tween itself runs on: its target lives";
}

TEST_F(HandleTest, TweenOfADestroyedTargetNeitherMovesNorCompletes) {
    auto& object = scene().CreateObject("Panel");
    auto& rect = object.AddComponent<eng::RectTransform>();
    eng::Tweens::MoveAnchorY(rect, 100, 0.5f).OnComplete([this] { journal.Add("complete"); });
    // Lets the tween get under way first, so that its target disappears in the middle of the
    // movement.
    scene().RunFrames(5);
    scene().Destroy(object);
    scene().RunFrames(40);
    EXPECT_TRUE(journal.lines.empty());
    // A tween that has lost its target must also leave the active list, not just fall silent.
    EXPECT_EQ(eng::Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace enginetest
