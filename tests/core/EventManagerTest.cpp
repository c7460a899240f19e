/*
 * Exercises the event bus and the delegate chains it stores. Each case binds methods of small
 * receivers, registers them under event names, dispatches, and compares what the receivers
 * recorded, so the order of calls is checked as well as their number. The bus keeps two kinds of
 * record, a chain for each name and the set of handlers it has taken, and several cases probe
 * where the two part. The fixture resets the buses and the scene around each case, which is why
 * short names such as "e" can be reused.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/EventHandlerDelegate.h"
#include "core/EventManager.h"
#include "engine/Component.h"

namespace {

// Records every call as "<handler>:<int payload>".
struct Recorder {
    // Several recorders share one vector, so it shows the order of calls across receivers.
    std::vector<std::string>* calls;
    std::string name;
    // any_cast throws std::bad_any_cast unless the payload holds exactly an int, so events that
    // reach a Recorder must be sent with an int.
    void OnA(const std::any& p) { calls->push_back(name + ".A:" + std::to_string(std::any_cast<int>(p))); }
    void OnB(const std::any& p) { calls->push_back(name + ".B:" + std::to_string(std::any_cast<int>(p))); }
};

// Lives in the scene, so it can be destroyed while the bus still holds its handler. It ignores the
// payload, so an empty std::any will do.
struct ComponentReceiver : eng::Component {
    int calls = 0;
    void On(const std::any&) { ++calls; }
};

using EventManagerTest = CoreTest;

TEST_F(EventManagerTest, DefaultAndNamedBusesComeFromOneRegistry) {
    EventManager& bus = EventManager::Instance();
    // A null name and "Default" both lead to the bus that Instance() returns. Addresses are
    // compared because listeners belong to one bus object.
    EXPECT_EQ(&bus, &EventManager::Get(nullptr));
    EXPECT_EQ(&bus, &EventManager::Get("Default"));
    EventManager& x = EventManager::Get("x");
    EXPECT_EQ(&x, &EventManager::Get("x"));
    EXPECT_NE(&x, &bus);

    std::vector<std::string> calls;
    Recorder r{&calls, "r"};
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&r, &Recorder::OnA));
    // Listeners are kept per bus: "e" on the default bus is unknown to x, and sending it there
    // reaches nobody.
    EXPECT_FALSE(x.HasEventListener("e"));
    x.DispatchEvent("e", 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, AHandlerIsTakenOncePerBusWhateverTheName) {
    std::vector<std::string> calls;
    Recorder r{&calls, "r"};
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener("first", EventHandlerDelegate::Bind(&r, &Recorder::OnA));
    // Bind takes a reference here and a pointer above, yet both give an equal handler. The bus
    // refuses it under the second name too, logs an error and creates no chain for "second".
    bus.AddEventListener("second", EventHandlerDelegate::Bind(r, &Recorder::OnA));

    EXPECT_TRUE(log->Contains("CSEvent重复侦听", eng::LogLevel::Error));
    EXPECT_FALSE(bus.HasEventListener("second"));
    bus.DispatchEvent("second", 1);
    bus.DispatchEvent("first", 2);
    EXPECT_EQ(calls, std::vector<std::string>{"r.A:2"});
    // Another method of the same receiver is another handler.
    bus.AddEventListener("second", EventHandlerDelegate::Bind(&r, &Recorder::OnB));
    EXPECT_TRUE(bus.HasEventListener("second"));
}

TEST_F(EventManagerTest, RemovingTheLastHandlerDeletesTheNameAndAFreshBindingMatches) {
    std::vector<std::string> calls;
    Recorder r{&calls, "r"};
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&r, &Recorder::OnA));
    ASSERT_TRUE(bus.HasEventListener("e"));

    // The handler is bound anew, so removal has to match by receiver and method and not by the
    // identity of the delegate object.
    bus.RemoveEventListener("e", EventHandlerDelegate::Bind(&r, &Recorder::OnA));
    EXPECT_FALSE(bus.HasEventListener("e"));
    EXPECT_FALSE(bus.HasEventListener(EventHandlerDelegate::Bind(&r, &Recorder::OnA)));
    bus.DispatchEvent("e", 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, RemovingUnderAnUnknownNameStillForgetsTheHandler) {
    std::vector<std::string> calls;
    Recorder r{&calls, "r"};
    EventManager& bus = EventManager::Instance();
    const auto handler = EventHandlerDelegate::Bind(&r, &Recorder::OnA);
    bus.AddEventListener("e", handler);
    // "other" has no chain, but the bus still drops the handler from its set of taken handlers.
    // The chain of "e" keeps it, so from here the lookup by name and the lookup by handler give
    // different answers.
    bus.RemoveEventListener("other", handler);

    EXPECT_TRUE(bus.HasEventListener("e"));  // the chain of "e" is untouched
    EXPECT_FALSE(bus.HasEventListener(handler));
    bus.AddEventListener("other", handler);  // so it can be taken again
    EXPECT_FALSE(log->Contains("CSEvent重复侦听"));
    bus.DispatchEvent("other", 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.A:3"}));
}

TEST_F(EventManagerTest, EmptyNamesDoNothing) {
    std::vector<std::string> calls;
    Recorder r{&calls, "r"};
    EventManager& bus = EventManager::Instance();
    const auto handler = EventHandlerDelegate::Bind(&r, &Recorder::OnA);
    // The empty name is turned away before the handler is recorded as taken; otherwise the add
    // under "e" below would be refused as a duplicate.
    bus.AddEventListener("", handler);
    EXPECT_FALSE(bus.HasEventListener(handler));
    bus.AddEventListener("e", handler);
    // Unlike removal under an unknown name, removal under an empty one leaves the handler
    // recorded.
    bus.RemoveEventListener("", handler);
    EXPECT_TRUE(bus.HasEventListener(handler));
    bus.DispatchEvent("", 1);
    EXPECT_FALSE(bus.HasEventListener(""));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, ADispatchRunsTheChainAsItStoodWhenItBegan) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, c{&calls, "c"}, late{&calls, "late"};
    EventManager& bus = EventManager::Instance();

    // Changes the chain of "e" from inside a call made by that same chain: it takes itself out and
    // appends another handler.
    struct SelfRemover {
        std::vector<std::string>* calls;
        EventManager* bus;
        Recorder* late;
        void On(const std::any&) {
            bus->RemoveEventListener("e", EventHandlerDelegate::Bind(this, &SelfRemover::On));
            bus->AddEventListener("e", EventHandlerDelegate::Bind(late, &Recorder::OnA));
            calls->push_back("self");
        }
    } self{&calls, &bus, &late};

    bus.AddEventListener("e", EventHandlerDelegate::Bind(&a, &Recorder::OnA));
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&self, &SelfRemover::On));
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&c, &Recorder::OnA));

    bus.DispatchEvent("e", 1);
    // The first dispatch keeps to a, self, c: c is not skipped after the removal before it, and
    // late does not run yet. The second dispatch sees a, c, late.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A:1", "self", "c.A:1"}));
    calls.clear();
    bus.DispatchEvent("e", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A:2", "c.A:2", "late.A:2"}));
}

TEST_F(EventManagerTest, AFailingHandlerStopsTheDispatchAndReachesTheSender) {
    std::vector<std::string> calls;
    Recorder before{&calls, "before"}, after{&calls, "after"};
    struct Thrower {
        void On(const std::any&) { throw std::runtime_error("boom"); }
    } thrower;
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&before, &Recorder::OnA));
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&thrower, &Thrower::On));
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&after, &Recorder::OnA));
    // The exception passes through DispatchEvent to the caller. Handlers earlier in the chain have
    // already run and their effects stay; later ones are not called.
    EXPECT_THROW(bus.DispatchEvent("e", 1), std::runtime_error);
    EXPECT_EQ(calls, std::vector<std::string>{"before.A:1"});
}

TEST_F(EventManagerTest, ChainsAreValuesAndRemoveTakesTheLastOccurrence) {
    std::vector<std::string> calls;
    Recorder a{&calls, "a"}, b{&calls, "b"};
    const auto da = EventHandlerDelegate::Bind(&a, &Recorder::OnA);
    const auto db = EventHandlerDelegate::Bind(&b, &Recorder::OnA);

    // Combine appends in argument order and, unlike the bus, allows duplicates, so this is a, b,
    // a. Removing a leaves a, b; taking the first occurrence would leave b, a and fail the
    // comparison below.
    const auto aba = EventHandlerDelegate::Combine(EventHandlerDelegate::Combine(da, db), da);
    const auto ab = EventHandlerDelegate::Remove(aba, da);
    EXPECT_EQ(aba.size(), 3u);  // untouched by the removal
    EXPECT_EQ(ab, EventHandlerDelegate::Combine(da, db));

    // Removing a handler that is not in the chain gives back an equal chain, and removing the only
    // one gives an empty chain.
    const auto bWithoutA = EventHandlerDelegate::Remove(db, da);
    EXPECT_EQ(bWithoutA, db);
    EXPECT_TRUE(EventHandlerDelegate::Remove(da, EventHandlerDelegate::Bind(&a, &Recorder::OnA)).empty());

    aba(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.A:5", "b.A:5", "a.A:5"}));
}

TEST_F(EventManagerTest, AHandlerOfADestroyedComponentIsSkipped) {
    auto& object = scene().CreateObject("Receiver");
    auto& receiver = object.AddComponent<ComponentReceiver>();
    auto& other = scene().CreateObject("Other").AddComponent<ComponentReceiver>();
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&receiver, &ComponentReceiver::On));
    bus.AddEventListener("e", EventHandlerDelegate::Bind(&other, &ComponentReceiver::On));

    bus.DispatchEvent("e", std::any{});
    EXPECT_EQ(receiver.calls, 1);
    scene().Destroy(object);  // outside a frame: gone at once, its handler still on the bus
    // The chain is not cut short by the dead receiver: other is called a second time. The receiver
    // reference dangles from here on, so only other may be read.
    bus.DispatchEvent("e", std::any{});
    EXPECT_EQ(other.calls, 2);
}

}  // namespace
