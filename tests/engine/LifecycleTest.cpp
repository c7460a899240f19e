/*
 * Drives scenes frame by frame and checks which lifecycle callbacks arrive, how often and in what
 * order. Probes attached to objects append "id:Callback" lines to a shared journal, and each test
 * compares that journal after Tick, RunFrames, a scene load or a change of the active flag, often
 * clearing it first so that only later frames count. Handles taken before a destruction or reload
 * show which objects are gone, since they test false once their target is. The reload tests
 * register a builder that runs again on a reload, so it has to cope with objects that survived the
 * previous load.
 */
#include <gmock/gmock.h>

#include <utility>

#include "engine/PrefsStore.h"
#include "EngineFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, LoadedSceneCreatesEveryActiveComponentBeforeAnyStart) {
    scene().RegisterScene("Level", [this](eng::Scene& s) {
        auto& a = s.CreateObject("A");
        AddProbe(a, "a");
        AddProbe(a.AddChild("A1"), "a1");
        AddProbe(s.CreateObject("B"), "b");
        auto& hidden = s.CreateObject("Hidden");
        hidden.SetActive(false);
        AddProbe(hidden, "hidden");
    });
    // Loading outside a frame takes effect at once: the creation callbacks are expected before any
    // Tick.
    scene().LoadScene("Level");

    // Awake and OnEnable come as a pair for each component, depth first, so child a1 is finished
    // before root b begins. The inactive object adds nothing.
    EXPECT_THAT(journal.lines,
                ElementsAre("a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake", "b:OnEnable"));
    journal.lines.clear();
    scene().Tick();
    // The phases do not interleave: every Start comes first, then every Update, then every
    // LateUpdate, each pass in hierarchy order.
    EXPECT_THAT(journal.lines, ElementsAre("a:Start", "a1:Start", "b:Start", "a:Update", "a1:Update", "b:Update",
                                           "a:LateUpdate", "a1:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenItFirstBecomesActive) {
    auto& parent = scene().CreateObject("Parent");
    parent.SetActive(false);
    auto& child = parent.AddChild("Child");
    AddProbe(child, "c");
    scene().RunFrames(2);
    EXPECT_TRUE(journal.lines.empty());

    // Still inside an inactive parent: nothing yet.
    child.SetActive(false);
    // The child's own flag is on again, but its parent is still off, so the child as a whole stays
    // inactive.
    child.SetActive(true);
    EXPECT_TRUE(journal.lines.empty());

    // The creation callbacks run inside SetActive itself; no Tick lies between this call and the
    // check.
    parent.SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("c:Awake", "c:OnEnable"));
    scene().RunFrames(2);
    parent.SetActive(false);
    parent.SetActive(true);
    scene().Tick();
    EXPECT_EQ(journal.Count("c:Awake"), 1u);
    EXPECT_EQ(journal.Count("c:Start"), 1u);
    // Two enables: the first activation and the one after the parent was switched off and on.
    // Awake and Start stay at one, because re-enabling does not create the component again.
    EXPECT_EQ(journal.Count("c:OnEnable"), 2u);
    EXPECT_EQ(journal.Count("c:OnDisable"), 1u);
    // Two updates from RunFrames(2) and one from the Tick after the off and on make three.
    EXPECT_EQ(journal.Count("c:Update"), 3u);
}

TEST_F(LifecycleTest, StartRunsOnceRightBeforeTheFirstUpdate) {
    auto& host = scene().CreateObject("Host");
    auto& spawner = AddProbe(host, "spawner");
    Probe* late = nullptr;
    // The pointer doubles as a flag: once it is set, later frames spawn nothing more.
    spawner.onUpdate = [&](Probe&) {
        if (!late) late = &AddProbe(scene().CreateObject("Late"), "late");
    };
    auto& sleeper = AddProbe(scene().CreateObject("Sleeper"), "sleeper");
    // Disabled before its first frame, so Start is held back until the component is enabled below.
    sleeper.SetEnabled(false);

    scene().Tick();
    // Added during an Update: created at once, but its first frame is the next one.
    EXPECT_EQ(journal.Count("late:Awake"), 1u);
    EXPECT_EQ(journal.Count("late:Start"), 0u);
    EXPECT_EQ(journal.Count("late:Update"), 0u);
    EXPECT_EQ(journal.Count("sleeper:Start"), 0u);

    journal.lines.clear();
    sleeper.SetEnabled(true);
    scene().RunFrames(3);
    // Both have their first frame in this run although they were created earlier, so three frames
    // give one Start and three Updates each.
    for (const std::string id : {"late", "sleeper"}) {
        EXPECT_EQ(journal.Count(id + ":Start"), 1u) << id;
        EXPECT_EQ(journal.Count(id + ":Update"), 3u) << id;
        EXPECT_LT(journal.IndexOf(id + ":Start"), journal.IndexOf(id + ":Update")) << id;
    }
}

TEST_F(LifecycleTest, UpdateAndLateUpdateFollowHierarchyOrder) {
    auto& a = scene().CreateObject("A");
    auto& b = scene().CreateObject("B");
    AddProbe(a, "a");
    AddProbe(b, "b");
    AddProbe(b.AddChild("B1"), "b1");
    AddProbe(b.AddChild("B2"), "b2");
    // Uses up the Start callbacks, so the journal of the next frame holds only Update and
    // LateUpdate.
    scene().Tick();

    // Child 1 is B2, which moves ahead of B1; A then moves behind B. The expected order b, b2, b1,
    // a follows the siblings as they stand now, not the order of creation.
    b.transform().GetChild(1).SetAsFirstSibling();
    a.transform().SetAsLastSibling();
    journal.lines.clear();
    scene().Tick();
    EXPECT_THAT(journal.lines, ElementsAre("b:Update", "b2:Update", "b1:Update", "a:Update", "b:LateUpdate",
                                           "b2:LateUpdate", "b1:LateUpdate", "a:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyedObjectsGetOnDestroyAndAreGoneAtTheEndOfTheFrame) {
    auto& doomed = scene().CreateObject("Doomed");
    auto& doomedProbe = AddProbe(doomed, "doomed");
    AddProbe(doomed.AddChild("Inner"), "inner");
    // Taken before the destruction, because the plain references dangle after it and only handles
    // can still be asked.
    auto object = doomed.handle();
    auto inner = doomed.transform().GetChild(0).gameObject().handle();
    auto component = doomedProbe.handle<Probe>();

    auto& killer = AddProbe(scene().CreateObject("Killer"), "killer");
    bool seenDuringFrame = false;
    killer.onUpdate = [&](Probe&) {
        if (!object) return;
        scene().Destroy(*object);
        // Evaluated right after Destroy and still inside the Update, so it records the state
        // between the request and the end of the frame.
        seenDuringFrame = object && scene().Find("Doomed") == nullptr;
    };
    scene().Tick();

    EXPECT_TRUE(seenDuringFrame) << "the handle stays valid, the name lookup skips it, until the frame ends";
    EXPECT_FALSE(object);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(component);
    EXPECT_EQ(journal.Count("doomed:OnDestroy"), 1u);
    EXPECT_EQ(journal.Count("inner:OnDestroy"), 1u);
    // Has to stop the test on failure, since the next line indexes the first root.
    ASSERT_EQ(scene().roots().size(), 1u);
    EXPECT_EQ(scene().roots()[0]->name(), "Killer");
}

// A destruction that is asked for twice, or from inside another OnDestroy, still tears down once.
TEST_F(LifecycleTest, OnDestroyRunsOnceHoweverTheDestructionArrives) {
    auto& a = scene().CreateObject("A");
    auto& probeA = AddProbe(a, "a");
    auto& killer = AddProbe(scene().CreateObject("Killer"), "killer");
    bool done = false;
    killer.onUpdate = [&](Probe&) {
        // exchange returns the old value, so the first update goes on and later ones leave here,
        // before touching objects that are gone.
        if (std::exchange(done, true)) return;
        // The component is destroyed first and then the object that owns it, so two requests reach
        // the same probe within one frame.
        scene().Destroy(probeA);
        scene().Destroy(a);
    };
    scene().Tick();
    EXPECT_EQ(journal.Count("a:OnDestroy"), 1u);
    EXPECT_EQ(journal.Count("a:OnDisable"), 1u);

    // A scene load tears down an object whose OnDestroy destroys another object of the same scene.
    scene().RegisterScene("Level", [this](eng::Scene& s) {
        auto& first = AddProbe(s.CreateObject("First"), "first");
        AddProbe(s.CreateObject("Second"), "second");
        // Runs during a later load, long after the builder has returned, so it captures the scene
        // by reference and none of the builder's locals.
        first.onDestroy = [&s](Probe&) {
            if (auto* second = s.FindIncludingInactive("Second")) s.Destroy(*second);
        };
    });
    scene().LoadScene("Level");
    // The second load tears down the first pair and builds a new one. The new pair is still alive
    // at the checks, so a count of one belongs to the old pair alone.
    scene().LoadScene("Level");
    EXPECT_EQ(journal.Count("first:OnDestroy"), 1u);
    EXPECT_EQ(journal.Count("second:OnDestroy"), 1u);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryLiveComponent) {
    AddProbe(scene().CreateObject("Active"), "active");
    AddProbe(scene().CreateObject("Disabled"), "disabled").SetEnabled(false);
    auto& parked = scene().CreateObject("Parked");
    AddProbe(parked.AddChild("Child"), "parked");
    scene().Tick();
    // Switched off only after a frame, so its child has already been created and still has to hear
    // of pause, resume and quit.
    parked.SetActive(false);
    auto& never = scene().CreateObject("Never");
    never.SetActive(false);
    AddProbe(never, "never");

    scene().SetPaused(true);
    scene().SetPaused(false);
    scene().Quit();
    for (const std::string id : {"active", "disabled", "parked"}) {
        EXPECT_EQ(journal.Count(id + ":Pause"), 1u) << id;
        EXPECT_EQ(journal.Count(id + ":Resume"), 1u) << id;
        EXPECT_EQ(journal.Count(id + ":Quit"), 1u) << id;
    }
    // Never created, so never told.
    EXPECT_TRUE(journal.Ending("never:Quit").empty());
    EXPECT_TRUE(scene().quitRequested());
}

// ---- Reloading the active scene ----

class Counter : public eng::Component {
public:
    // Starts at 0 in a new instance, so a value set by a test tells a survivor from a rebuilt
    // copy.
    int value = 0;
    // Stays at 1 on an object that lives through a reload; a second Awake would show here.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class ReloadTest : public EngineTest {
protected:
    void SetUp() override {
        // Comes first because the lines below use the scene the base fixture provides.
        EngineTest::SetUp();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        scene().RegisterScene("Game", [this](eng::Scene& s) {
            ++builds;
            // The builder runs again while the kept object is still there; without this check each
            // reload would add another one.
            if (!s.FindIncludingInactive("Keeper")) {
                auto& keeper = s.CreateObject("Keeper");
                keeper.AddComponent<Counter>();
                s.DontDestroyOnLoad(keeper);
            }
            auto& level = s.CreateObject("Level");
            level.AddComponent<Counter>();
            auto& marked = level.AddChild("Marked");
            // Marked is a child, not a root, so this request is expected to log an error and not
            // to save it from the next load.
            s.DontDestroyOnLoad(marked);
        });
    }
    void TearDown() override {
        eng::PlayerPrefs::Install(nullptr);
        EngineTest::TearDown();
    }
    int builds = 0;
};

TEST_F(ReloadTest, RebuildsTheSceneAndKeepsOnlyRootSurvivors) {
    eng::ScopedLogCapture log;
    scene().LoadScene("Game");
    EXPECT_TRUE(log->Contains("Marked", eng::LogLevel::Error));

    auto keeper = scene().Find("Keeper")->handle();
    auto oldLevel = scene().Find("Level")->handle();
    auto marked = scene().Find("Level/Marked")->handle();
    // The two values differ so that the checks can tell them apart: 7 must outlive the reload,
    // while 3 must give way to the 0 of a new Counter.
    keeper->GetComponent<Counter>()->value = 7;
    oldLevel->GetComponent<Counter>()->value = 3;
    eng::PlayerPrefs::SetInt("gold", 120);
    scene().Tick();

    // Asked for inside a frame: the old scene lives to the end of it.
    auto& reloader = scene().Find("Keeper")->AddComponent<Probe>(journal, "reloader");
    bool oldLevelDuringFrame = false;
    bool asked = false;
    reloader.onUpdate = [&](Probe&) {
        // The probe goes on updating after the reload, so without this guard it would ask for
        // another one in each later frame.
        if (std::exchange(asked, true)) return;
        scene().ReloadActiveScene();
        oldLevelDuringFrame = static_cast<bool>(oldLevel);
    };
    scene().Tick();

    EXPECT_TRUE(oldLevelDuringFrame);
    // One build from LoadScene and one from the reload.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(scene().loadCount(), 2);
    EXPECT_EQ(scene().activeScene(), "Game");
    EXPECT_FALSE(oldLevel);
    EXPECT_FALSE(marked) << "only roots survive scene loads";
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->GetComponent<Counter>()->value, 7);
    EXPECT_EQ(keeper->GetComponent<Counter>()->awakes, 1);
    EXPECT_EQ(journal.Count("reloader:OnDestroy"), 0u);

    auto* newLevel = scene().Find("Level");
    ASSERT_NE(newLevel, nullptr);
    EXPECT_EQ(newLevel->GetComponent<Counter>()->value, 0);
    EXPECT_EQ(newLevel->GetComponent<Counter>()->awakes, 1);
    EXPECT_EQ(scene().roots().size(), 2u);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("gold", 0), 120);
}

// The game's singletons: a second copy built by the reload removes itself while waking.
TEST_F(ReloadTest, DuplicateThatDestroysItselfInAwakeLeavesTheSurvivorAlone) {
    scene().RegisterScene("Menu", [this](eng::Scene& s) {
        auto& keeper = AddProbe(s.CreateObject("Manager"), "manager");
        // Set after the probe is added, yet in time: during a load, Awake waits until the builder
        // has finished.
        keeper.onAwake = [&s](Probe& self) {
            // On the first load no other Manager is found, so the object marks itself to survive.
            // On the reload the survivor is found and the newcomer destroys itself. Roots already
            // marked destroyed are skipped, as they can still be in the list.
            for (auto& root : s.roots())
                if (root.get() != &self.gameObject() && root->name() == "Manager" && !root->destroyed()) {
                    s.Destroy(self.gameObject());
                    return;
                }
            s.DontDestroyOnLoad(self.gameObject());
        };
        AddProbe(s.CreateObject("Panel"), "panel");
    });
    scene().LoadScene("Menu");
    auto survivor = scene().Find("Manager")->handle();
    scene().Tick();
    scene().ReloadActiveScene();
    scene().Tick();

    ASSERT_TRUE(survivor);
    EXPECT_EQ(scene().Find("Manager"), survivor.get());
    // Each of the two copies wakes, but only the duplicate is destroyed and only the survivor
    // reaches Start. Panel is rebuilt on each load and so starts twice.
    EXPECT_EQ(journal.Count("manager:Awake"), 2u);
    EXPECT_EQ(journal.Count("manager:OnDestroy"), 1u);
    EXPECT_EQ(journal.Count("manager:Start"), 1u);
    EXPECT_EQ(journal.Count("panel:Start"), 2u);
    EXPECT_EQ(scene().roots().size(), 2u);
}

}  // namespace
}  // namespace enginetest
