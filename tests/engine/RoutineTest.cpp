/*
 * Runs coroutines and named messages on a test scene and checks, frame by frame, what they did.
 * Routines, probes and the message handler all write to one shared journal, so the order and
 * number of its lines show when each step ran. A routine's first step runs inside StartCoroutine
 * and later ones run during Tick, between the probe's Update and LateUpdate. Posted messages wait
 * in a queue that Tick empties ahead of the updates.
 */
#include <gmock/gmock.h>

#include <thread>
#include <utility>

#include "engine/MessageQueue.h"
#include "engine/Routine.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Routines take what they touch by value: a coroutine outlives the call that made it.
eng::Routine Steps(Journal* journal, std::string id) {
    journal->Add(id + ":1");
    co_await eng::NextFrame{};
    journal->Add(id + ":2");
    co_await eng::NextFrame{};
    journal->Add(id + ":3");
}

// The caller's variable is written only after the wait, so its starting value survives if the
// routine never resumes. It has to outlive the routine, which keeps the bare pointer while
// suspended.
eng::Routine WaitThenNote(Journal* journal, float seconds, long* resumedAt) {
    journal->Add("waiting");
    co_await eng::WaitForSeconds{seconds};
    *resumedAt = eng::Time::frameCount();
}

// Notes when its frame is torn down, so a test sees the routine ended rather than stalled.
struct Farewell {
    Journal* journal;
    ~Farewell() { journal->Add("farewell"); }
};
eng::Routine Forever(Journal* journal, std::string id) {
    // The loop never exits by itself, so this local is destroyed only when the suspended coroutine
    // frame is.
    Farewell bye{journal};
    for (;;) {
        journal->Add(id);
        co_await eng::NextFrame{};
    }
}

class RoutineTest : public EngineTest {
protected:
    Probe& owner() {
        // Made on first use and then cached as a bare pointer. A test that calls Fresh() or
        // destroys the owner must null owner_, or the next use reaches a dead object.
        if (!owner_) owner_ = &AddProbe(scene().CreateObject("Owner"), "owner");
        return *owner_;
    }
    Probe* owner_ = nullptr;
};

TEST_F(RoutineTest, GameTimeAdvancesInFixedFramesAndRealTimeIsSeparate) {
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 1.0f / 60);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 1.0f / 60);

    double fakeClock = 1000.0;
    eng::Time::SetRealtimeSource([&fakeClock] { return fakeClock; });
    scene().RunSeconds(2);
    EXPECT_EQ(eng::Time::frameCount(), 120);
    EXPECT_NEAR(eng::Time::time(), 2.0, 1e-5);
    EXPECT_EQ(eng::Time::realtimeSinceStartup(), 1000.0) << "frames do not move the real clock";

    fakeClock = 1234.5;
    EXPECT_EQ(eng::Time::realtimeSinceStartup(), 1234.5);
    EXPECT_NEAR(eng::Time::time(), 2.0, 1e-5) << "the real clock does not move game time";

    // The installed source holds a reference to the local fakeClock, so it has to be replaced
    // before the test returns. A reading under 1000 cannot come from the fake, which now stands at
    // 1234.5.
    eng::Time::SetRealtimeSource({});
    const double real = eng::Time::realtimeSinceStartup();
    EXPECT_GE(real, 0.0);
    EXPECT_LT(real, 1000.0);
    EXPECT_GE(eng::Time::realtimeSinceStartup(), real);
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    auto& o = owner();
    journal.lines.clear();
    o.StartCoroutine(Steps(&journal, "r"));
    EXPECT_THAT(journal.lines, ElementsAre("r:1"));
    journal.lines.clear();
    scene().Tick();
    // The probe's own lines land in the journal during the same tick, hence the filter by ending.
    EXPECT_THAT(journal.Ending(":2"), ElementsAre("r:2"));
    scene().Tick();
    EXPECT_EQ(journal.Count("r:3"), 1u);
    EXPECT_EQ(scene().routineCount(), 0u) << "a finished routine is dropped";
}

TEST_F(RoutineTest, RoutinesStepAfterUpdateAndBeforeLateUpdate) {
    owner().StartCoroutine(Steps(&journal, "r"));
    journal.lines.clear();
    scene().Tick();
    EXPECT_THAT(journal.lines, ElementsAre("owner:Start", "owner:Update", "r:2", "owner:LateUpdate"));
}

TEST_F(RoutineTest, WaitForSecondsResumesAfterThatMuchGameTime) {
    struct Case {
        float seconds;
        long frames;
    };
    // The resume frame is compared as an absolute count, so each case needs the count restarted by
    // Fresh(). Two seconds at 60 frames a second is 120 frames, and a wait of zero still suspends
    // once. The tolerance of one frame absorbs float rounding, yet an untouched -1 fails even
    // where 1 is expected, being two away.
    for (const Case c : {Case{2.0f, 120}, Case{0.5f, 30}, Case{1.0f / 60, 1}, Case{0.0f, 1}}) {
        Fresh();
        owner_ = nullptr;
        long resumedAt = -1;
        owner().StartCoroutine(WaitThenNote(&journal, c.seconds, &resumedAt));
        scene().RunFrames(static_cast<int>(c.frames) + 5);
        EXPECT_NEAR(resumedAt, c.frames, 1) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, StartedInUpdateContinuesNextFrameNotTheSameFrame) {
    long resumedAt = -1;
    long startedAt = -1;
    owner().onUpdate = [&](Probe& self) {
        // Update runs every frame; without this guard each one would start another pair of
        // routines and move startedAt.
        if (startedAt >= 0) return;
        startedAt = eng::Time::frameCount();
        self.StartCoroutine(Steps(&journal, "r"));
        self.StartCoroutine(WaitThenNote(&journal, 2.0f, &resumedAt));
    };
    scene().Tick();
    EXPECT_EQ(journal.Count("r:1"), 1u);
    EXPECT_EQ(journal.Count("r:2"), 0u) << "the routine step of the frame it started in is skipped";
    scene().Tick();
    EXPECT_EQ(journal.Count("r:2"), 1u);
    scene().RunFrames(125);
    EXPECT_NEAR(resumedAt - startedAt, 120, 1);
}

TEST_F(RoutineTest, SeveralRoutinesOfOneOwnerRunSideBySideAndStopById) {
    const eng::RoutineId a = owner().StartCoroutine(Forever(&journal, "a"));
    const eng::RoutineId b = owner().StartCoroutine(Forever(&journal, "b"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    scene().RunFrames(2);
    owner().StopCoroutine(a);
    scene().RunFrames(3);
    // One line at the start plus two frames gives 3 for the stopped routine; the other gets three
    // more frames, 1 + 2 + 3 = 6.
    EXPECT_EQ(journal.Count("a"), 3u);
    EXPECT_EQ(journal.Count("b"), 6u);
    EXPECT_EQ(journal.Count("farewell"), 1u) << "a stopped routine is torn down";

    owner().StopAllCoroutines();
    scene().Tick();
    EXPECT_EQ(journal.Count("b"), 6u);
    EXPECT_EQ(scene().routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    auto& other = AddProbe(scene().CreateObject("Other"), "other");
    owner().StartCoroutine(Forever(&journal, "mine"));
    other.StartCoroutine(Forever(&journal, "theirs"));
    scene().Tick();

    // Destroyed during a frame: its routines no longer step in that frame.
    other.onUpdate = [&](Probe&) {
        if (owner_) scene().Destroy(owner_->gameObject());
        // This callback runs again on later frames, so the pointer is cleared to keep it from
        // destroying the owner twice.
        owner_ = nullptr;
    };
    scene().Tick();
    const size_t mineAtDestruction = journal.Count("mine");
    scene().RunFrames(2);
    EXPECT_EQ(journal.Count("mine"), mineAtDestruction);
    // One line at the start, one for the first tick, one for the tick that destroys the owner and
    // two for the frames after it.
    EXPECT_EQ(journal.Count("theirs"), 5u);
    EXPECT_EQ(journal.Count("farewell"), 1u);
    EXPECT_EQ(scene().routineCount(), 1u);

    // A destroyed component starts nothing.
    auto& doomed = AddProbe(scene().CreateObject("Doomed"), "doomed");
    doomed.onUpdate = [&](Probe& self) {
        scene().Destroy(self);
        // An id of 0 means nothing was started; not even the first step runs, so "late" is never
        // logged.
        EXPECT_EQ(self.StartCoroutine(Forever(&journal, "late")), 0u);
    };
    scene().Tick();
    EXPECT_EQ(journal.Count("late"), 0u);
}

// ---- Named messages ----

class MessageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& receiver = AddProbe(scene().CreateObject("SDKReceiver"), "receiver");
        receiver.RegisterMessage("recieveMessageFromAndroid", [this](const std::string& argument) {
            journal.Add("message:" + argument);
            // No lock guards this vector or the journal, so the handler relies on being called
            // from the thread that ticks the scene.
            threads.push_back(std::this_thread::get_id());
        });
        journal.lines.clear();
    }
    std::vector<std::thread::id> threads;
};

TEST_F(MessageTest, DeliveredBetweenFramesBeforeUpdates) {
    eng::MessageQueue::Post("SDKReceiver", "recieveMessageFromAndroid", "a");
    eng::MessageQueue::Post("SDKReceiver", "recieveMessageFromAndroid", "b");
    EXPECT_EQ(journal.Count("message:a"), 0u) << "posting never calls the receiver directly";
    scene().Tick();
    // The receiver has not had its first frame yet, so the messages reach it even before its
    // Start.
    EXPECT_THAT(journal.lines,
                ElementsAre("message:a", "message:b", "receiver:Start", "receiver:Update", "receiver:LateUpdate"));
    EXPECT_EQ(eng::MessageQueue::Pending(), 0u);
}

TEST_F(MessageTest, PostedFromAnotherThreadArriveOnTheMainThreadInOrder) {
    constexpr int kMessages = 200;
    std::thread android([] {
        for (int i = 0; i < kMessages; ++i)
            eng::MessageQueue::Post("SDKReceiver", "recieveMessageFromAndroid", std::to_string(i));
    });
    // Frames run while the other thread posts.
    for (int frame = 0; frame < 10; ++frame) scene().Tick();
    android.join();
    // Picks up whatever was posted after the last of the ten frames; the join before it guarantees
    // that nothing more is coming.
    scene().Tick();

    std::vector<std::string> messages;
    for (auto& line : journal.lines)
        if (line.rfind("message:", 0) == 0) messages.push_back(line.substr(8));
    // Stops the test on a wrong count, because the loop below indexes up to kMessages.
    ASSERT_EQ(messages.size(), static_cast<size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(messages[static_cast<size_t>(i)], std::to_string(i));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(MessageTest, UnknownTargetsAreLoggedAndDropped) {
    struct Case {
        const char* object;
        const char* method;
        const char* logged;
    };
    for (const Case c :
         {Case{"Nobody", "recieveMessageFromAndroid", "Nobody"}, Case{"SDKReceiver", "NoSuchMethod", "NoSuchMethod"}}) {
        // A new capture for each case, so an error logged by the first cannot satisfy the second.
        eng::ScopedLogCapture log;
        eng::MessageQueue::Post(c.object, c.method, "x");
        scene().Tick();
        EXPECT_TRUE(log->Contains(c.logged, eng::LogLevel::Error)) << c.object << "." << c.method;
        EXPECT_EQ(journal.Count("message:x"), 0u);
        EXPECT_EQ(eng::MessageQueue::Pending(), 0u);
    }
}

TEST_F(MessageTest, ADestroyedReceiverIsNeverCalled) {
    auto* receiver = scene().Find("SDKReceiver")->GetComponent<Probe>();
    // Destroys the component and not the object carrying it, so the error expected below names the
    // method.
    scene().Destroy(*receiver);
    eng::ScopedLogCapture log;
    eng::MessageQueue::Post("SDKReceiver", "recieveMessageFromAndroid", "late");
    scene().Tick();
    EXPECT_EQ(journal.Count("message:late"), 0u);
    EXPECT_TRUE(log->Contains("recieveMessageFromAndroid", eng::LogLevel::Error));
}

}  // namespace
}  // namespace enginetest
