/*
 * Checks the client event manager and the global object registry that owns it. Listeners register
 * for an event type, and dispatching calls them from the latest to the earliest; the test
 * listeners write their name and the event into a shared list, so order and count are read from
 * one place. The manager is a singleton made on first use and dropped by
 * GlobalObjectManager::Release, after which Instance makes an empty one. Listeners are passed as
 * plain pointers to objects the tests own.
 */
#include <any>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/ClientEventManager.h"
#include "core/GlobalObject.h"
#include "core/GlobalObjectManager.h"
#include "engine/Component.h"

namespace {

// Writes entries such as "A:OpenSettingPanel". The list belongs to the test and must outlive the
// listener, which keeps only a pointer to it.
struct Listener : IClientEventListener {
    std::vector<std::string>* calls;
    std::string name;
    Listener(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>&) override {
        calls->push_back(name + ":" + ClientEventTypeName(type));
    }
};

struct SelfUnregistering : Listener {
    using Listener::Listener;
    // Records the call first and then takes itself off the list, while the manager is still in the
    // middle of its dispatch.
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& p) override {
        Listener::OnClientEventHandler(type, p);
        ClientEventManager::Instance()->UnRegisterClientEventListener(type, this);
    }
};

// A listener that is also a component, so the manager's log can name the game object it sits on.
struct PanelListener : eng::Component, IClientEventListener {
    void OnClientEventHandler(ClientEventType, const std::vector<std::any>&) override {}
};

struct Counted : GlobalObject<Counted> {
    // Shared by the whole program and not reset between tests, so a test sets it to 0 before
    // counting.
    static inline int inits = 0;
    void Init() override { ++inits; }
};

using ClientEventManagerTest = CoreTest;
constexpr auto kEvent = ClientEventType::OpenSettingPanel;

TEST_F(ClientEventManagerTest, DispatchCallsTheLatestListenerFirst) {
    std::vector<std::string> calls;
    Listener a(&calls, "A"), b(&calls, "B"), c(&calls, "C");
    auto* events = ClientEventManager::Instance();
    for (Listener* l : {&a, &b, &c}) events->RegisterClientEventListener(kEvent, l);
    events->DispatchClientEvent(kEvent, {});
    // Registered A, B, C and called C, B, A.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:OpenSettingPanel", "B:OpenSettingPanel", "A:OpenSettingPanel"}));
}

TEST_F(ClientEventManagerTest, AListenerHearsOnlyTheEventsItRegisteredFor) {
    std::vector<std::string> calls;
    Listener a(&calls, "A");
    auto* events = ClientEventManager::Instance();
    events->RegisterClientEventListener(ClientEventType::HidenSetingBtn, &a);
    events->RegisterClientEventListener(ClientEventType::ShowSettingBtn, &a);
    // Nobody registered for this event, so it must leave no entry.
    events->DispatchClientEvent(ClientEventType::OpenEmailPanel, {});
    events->DispatchClientEvent(ClientEventType::ShowSettingBtn, {});
    events->DispatchClientEvent(ClientEventType::HidenSetingBtn, {});
    // The entries follow the order of the dispatches, not the order in which the events were
    // registered.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:ShowSettingBtn", "A:HidenSetingBtn"}));
}

TEST_F(ClientEventManagerTest, ASecondRegistrationOnlyLogsNamingObjectAndClass) {
    auto& panel = scene().CreateObject("SettingPanel").AddComponent<PanelListener>();
    auto* events = ClientEventManager::Instance();
    events->RegisterClientEventListener(kEvent, &panel);
    // Registering twice must not call the listener twice: the count stays at 1 and the attempt
    // shows up once in the log.
    events->RegisterClientEventListener(kEvent, &panel);
    EXPECT_EQ(log->Count("has been registered"), 1u);
    // The line is matched in two pieces, the object's name here and the class name below, which
    // leaves whatever stands between them open.
    EXPECT_TRUE(log->Contains("The listener(SettingPanel (", eng::LogLevel::Debug));
    EXPECT_TRUE(log->Contains("PanelListener)) has been registered for Client Event(OpenSettingPanel)."));
    EXPECT_EQ(events->ListenerCount(kEvent), 1);
    // Taken off while the panel still exists, so the manager is not left with a pointer to a
    // destroyed component.
    events->UnRegisterClientEventListener(kEvent, &panel);
}

TEST_F(ClientEventManagerTest, AnUnregisteredEventKeepsItsEmptyListAndTakesListenersAgain) {
    std::vector<std::string> calls;
    Listener a(&calls, "A");
    auto* events = ClientEventManager::Instance();
    events->UnRegisterClientEventListener(kEvent, &a);  // no list yet: nothing happens
    // -1 means the event has never had a list; 0, further down, means it has one that is now
    // empty.
    EXPECT_EQ(events->ListenerCount(kEvent), -1);
    events->RegisterClientEventListener(kEvent, &a);
    events->UnRegisterClientEventListener(kEvent, &a);
    EXPECT_EQ(events->ListenerCount(kEvent), 0);
    events->DispatchClientEvent(kEvent, {});
    EXPECT_TRUE(calls.empty());
    events->RegisterClientEventListener(kEvent, &a);
    // After being removed the listener counts as new, so the duplicate message must not appear.
    EXPECT_FALSE(log->Contains("has been registered"));
    events->DispatchClientEvent(kEvent, {});
    EXPECT_EQ(calls.size(), 1u);
}

// Two listeners leave during the same dispatch, one from the end of the list and one from the
// middle. The others must still be called exactly once.
TEST_F(ClientEventManagerTest, AListenerMayUnregisterItselfWhileCalled) {
    std::vector<std::string> calls;
    Listener a(&calls, "A"), c(&calls, "C");
    SelfUnregistering b(&calls, "B"), last(&calls, "Last");
    auto* events = ClientEventManager::Instance();
    // The vector type is spelled out because the pointers are of two types, and a bare braced list
    // could not settle on one.
    for (Listener* l : std::vector<Listener*>{&a, &b, &c, &last}) events->RegisterClientEventListener(kEvent, l);
    events->DispatchClientEvent(kEvent, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"Last:OpenSettingPanel", "C:OpenSettingPanel", "B:OpenSettingPanel",
                                               "A:OpenSettingPanel"}));
    calls.clear();
    events->DispatchClientEvent(kEvent, {});
    // On the second dispatch the two that removed themselves are silent, and the others keep their
    // order.
    EXPECT_EQ(calls, (std::vector<std::string>{"C:OpenSettingPanel", "A:OpenSettingPanel"}));
}

TEST_F(ClientEventManagerTest, TheSingletonIsMadeOnceAndAfreshAfterRelease) {
    // Init has to run once however often Instance is called; the count would be 2 if the second
    // call built another object.
    Counted::inits = 0;
    Counted* first = Counted::Instance();
    EXPECT_EQ(first, Counted::Instance());
    EXPECT_EQ(Counted::inits, 1);

    std::vector<std::string> calls;
    Listener a(&calls, "A");
    ClientEventManager::Instance()->RegisterClientEventListener(kEvent, &a);
    // Releases both singletons made so far, Counted and the event manager, so the count falls to
    // 0.
    GlobalObjectManager::Release();
    EXPECT_EQ(GlobalObjectManager::globalObjectCount(), 0u);

    auto* fresh = ClientEventManager::Instance();
    EXPECT_EQ(GlobalObjectManager::globalObjectCount(), 1u);
    // -1 and not 0: the new manager knows nothing of the event, so the earlier registration of A
    // is gone with the old one.
    EXPECT_EQ(fresh->ListenerCount(kEvent), -1);
    fresh->DispatchClientEvent(kEvent, {});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log->Contains("ResourcesCleanUp", eng::LogLevel::Debug));
}

TEST_F(ClientEventManagerTest, ARetainedSceneObjectSurvivesLoadsUntilRelease) {
    scene().RegisterScene("level", [](eng::Scene& s) { s.CreateObject("Level"); });
    // Loaded once before the objects are made, so the second load is the one that has to clear
    // them away.
    scene().LoadScene("level");
    auto& kept = scene().CreateObject("Kept");
    auto& dropped = scene().CreateObject("Dropped");
    // Handles are taken because a reference to a destroyed object may not be used, while a handle
    // can be asked whether its object still exists.
    const auto keptHandle = kept.handle();
    const auto droppedHandle = dropped.handle();
    GlobalObjectManager::Retain(kept);

    scene().LoadScene("level");
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(droppedHandle);
    // Retaining lasts until Release, which destroys the kept object as well as forgetting it.
    GlobalObjectManager::Release();
    EXPECT_FALSE(keptHandle);
    EXPECT_EQ(GlobalObjectManager::sceneObjectCount(), 0u);
}

}  // namespace
