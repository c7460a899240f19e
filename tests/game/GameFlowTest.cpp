// The game's flow, as a player meets it: each case is a run of events on the whole scene, with
// the phase it leaves, the panels on screen and the advert calls made on the way.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Physics.h"
#include "game/AdvertPacing.h"
#include "game/DailySignIn.h"
#include "game/OfflineEarningTimer.h"
#include "race/PauseMenu.h"
#include "race/PlayerController.h"
#include "tests/game/GameSceneFixture.h"

// Failures name the phase.
void PrintTo(GameState phase, std::ostream* os) { *os << PhaseName(phase); }

namespace {

// Apply has a branch for each of these. Fall and TwoCollects also run a frame of their own, while
// Crash and Finish call the ball's handlers with no frame passing, so two crashes in a row hit
// within the same frame.
enum class E {
    Play,       // the play button
    Crash,      // the ball hits a rock
    Fall,       // the ball drops below the ground
    Finish,     // the ball enters the finish
    Frame,      // one frame
    Seconds,    // two seconds of frames
    Second,     // a little more than one second
    Collect,    // the single collect of the panel that is up
    Collectx2,  // the doubled collect of the panel that is up
    VideoEnds,  // the rewarded video is watched to the end
    Pause,      // the in-race pause button
    Resume,     // 继续
    Reload,     // the scene is loaded again
    CollectOffline,
    CloseSignIn,
    ConfirmLogin,
    Tab,           // the menu's 飞行金币 tab
    Rate,          // the rating prompt is asked for
    OfflineWaits,  // offline gold waits for the next scene
    Away,          // the app or the tab is put away
    Back,          // and comes back
    TwoCollects,   // two presses on the collect in one frame, before the reload
    FallReport,    // the flow hears of a fall, whatever the phase
};

// The panels a case looks at; any not listed as shown must be hidden.
const char* const kPanels[] = {"menu", "race", "win", "loss", "pause", "login", "offline", "signin", "rating"};

// The cases fill this by position, so one that sets a late field has to spell out those before it:
// "0, 0, true, 300, true" is nothing paid, no reload, a first launch, 300 offline gold and a
// sign-in waiting.
struct Case {
    const char* name;
    std::vector<E> events;
    GameState phase;
    // Compared as a whole set, so a panel that is up but not listed fails the case just as a
    // missing one does.
    std::set<std::string> shown;
    std::vector<std::string> calls;  // in order: hide, banner0, banner1, inters, video
    // Offline gold collected on the way counts too: a run of 300 and a panel of 300 make 600.
    int paid = 0;                    // gold added by the whole case
    int loads = 0;                   // scene loads after the first
    bool firstLaunch = false;        // no name confirmed yet in this launch
    // Stored before the scene loads, so its panel belongs to the first menu. E::OfflineWaits
    // stores it in the middle of a case instead, for the load that a collect brings.
    int offlineGold = 0;             // waiting from the last visit
    // When false, the sign-in is switched off and today is also stored as claimed.
    bool signIn = false;             // a day's sign-in waiting
};

// Reading the advert lists: a play logs "hide" and "banner0", and a crash adds another "banner0"
// where a fall adds nothing. A collect with its reload logs "hide" and "banner1" twice; a bare
// reload logs "banner1" once. An interstitial comes after these, once its wait is over, so a case
// must run on for some seconds to see it or to show that it stays away.
const Case kCases[] = {
    {"play starts the run", {E::Play}, GameState::Playing, {"race"}, {"hide", "banner0"}},
    {"a crash while playing is lost once, a second crash is ignored",
     {E::Play, E::Crash, E::Crash, E::Frame, E::Crash},
     GameState::none,
     {"loss"},
     {"hide", "banner0", "banner0"}},
    {"a fall is lost once and asks no advert",
     {E::Play, E::Fall, E::Frame, E::Fall},
     GameState::none,
     {"loss"},
     {"hide", "banner0"}},
    {"the loss shows as gameOver until the next frame",
     {E::Play, E::Fall},
     GameState::gameOver,
     {"loss"},
     {"hide", "banner0"}},
    {"the finish after a crash is ignored",
     {E::Play, E::Crash, E::Frame, E::Finish},
     GameState::none,
     {"loss"},
     {"hide", "banner0", "banner0"}},
    {"a crash after the finish is ignored",
     {E::Play, E::Finish, E::Crash},
     GameState::none,
     {"win"},
     {"hide", "banner0"}},
    {"play from a finished run is refused",
     {E::Play, E::Finish, E::Play},
     GameState::none,
     {"win"},
     {"hide", "banner0"}},
    {"play from a lost run is refused",
     {E::Play, E::Fall, E::Frame, E::Play},
     GameState::none,
     {"loss"},
     {"hide", "banner0"}},
    {"play while playing is refused", {E::Play, E::Play}, GameState::Playing, {"race"}, {"hide", "banner0"}},
    {"a collect before the run ended is refused",
     {E::Play, E::Collect},
     GameState::Playing,
     {"race"},
     {"hide", "banner0"}},
    {"two collects in the frame before the reload pay once",
     {E::Play, E::Fall, E::Seconds, E::TwoCollects, E::Frame},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "hide", "banner1", "banner1"},
     300,
     1},
    {"a fall after the finish is no loss",
     {E::Play, E::Finish, E::FallReport},
     GameState::none,
     {"win"},
     {"hide", "banner0"}},
    {"a collect pays once and reloads",
     {E::Play, E::Fall, E::Seconds, E::Collect, E::Collect, E::Frame},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "hide", "banner1", "banner1"},
     300,
     1},
    {"a doubled collect pays twice after the video, once, and asks no interstitial",
     {E::Play, E::Fall, E::Seconds, E::Collectx2, E::VideoEnds, E::VideoEnds, E::Frame},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "video", "hide", "banner1", "banner1"},
     600,
     1},
    {"the pause holds the run and 继续 goes on",
     {E::Play, E::Pause},
     GameState::Playing,
     {"race", "pause"},
     {"hide", "banner0"}},
    {"继续 closes the pause", {E::Play, E::Pause, E::Resume}, GameState::Playing, {"race"}, {"hide", "banner0"}},
    {"the menu refuses the pause", {E::Pause}, GameState::Menu, {"menu"}, {}},
    {"a run put away by the system comes back paused",
     {E::Play, E::Away, E::Back, E::Frame},
     GameState::Playing,
     {"race", "pause"},
     {"hide", "banner0"}},
    {"the menu put away comes back as it was", {E::Away, E::Back, E::Frame}, GameState::Menu, {"menu"}, {}},

    // What shows over the menu, one at a time.
    {"the login comes first on a first launch",
     {E::Frame},
     GameState::Menu,
     {"menu", "login"},
     {},
     0,
     0,
     true,
     300,
     true},
    {"the offline gold comes once the name is confirmed",
     {E::ConfirmLogin},
     GameState::Menu,
     {"menu", "offline"},
     {"hide", "banner1"},
     0,
     0,
     true,
     300,
     true},
    {"then the sign-in",
     {E::ConfirmLogin, E::CollectOffline, E::Frame},
     GameState::Menu,
     {"menu", "signin"},
     {"hide", "banner1"},
     300,
     0,
     true,
     300,
     true},
    {"the sign-in waits behind the offline gold",
     {E::Frame},
     GameState::Menu,
     {"menu", "offline"},
     {},
     0,
     0,
     false,
     300,
     true},
    {"and opens once it is collected",
     {E::CollectOffline, E::Frame},
     GameState::Menu,
     {"menu", "signin"},
     {},
     300,
     0,
     false,
     300,
     true},
    {"the rating prompt waits for the sign-in",
     {E::Rate, E::Frame},
     GameState::Menu,
     {"menu", "signin"},
     {},
     0,
     0,
     false,
     0,
     true},
    {"and comes after it",
     {E::Rate, E::CloseSignIn, E::Frame},
     GameState::Menu,
     {"menu", "rating"},
     {},
     0,
     0,
     false,
     0,
     true},
    {"the rating prompt waits for the menu",
     {E::Play, E::Rate, E::Frame},
     GameState::Playing,
     {"race"},
     {"hide", "banner0"}},

    // Interstitials: never before a run has ended, never over a panel, never right after a video.
    {"no interstitial before the launch's first run has ended",
     {E::Tab, E::Seconds, E::Tab, E::Seconds},
     GameState::Menu,
     {"menu"},
     {"banner1", "banner1"}},
    {"the first collect brings one",
     {E::Play, E::Fall, E::Seconds, E::Collect, E::Seconds},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "hide", "banner1", "banner1", "inters"},
     300,
     1},
    {"it waits while the offline gold is up",
     {E::Play, E::Fall, E::Seconds, E::OfflineWaits, E::Collect, E::Seconds},
     GameState::Menu,
     {"menu", "offline"},
     {"hide", "banner0", "hide", "banner1", "banner1"},
     300,
     1},
    {"and comes a second after it closed",
     {E::Play, E::Fall, E::Seconds, E::OfflineWaits, E::Collect, E::Seconds, E::CollectOffline, E::Seconds},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "hide", "banner1", "banner1", "inters"},
     300 + 300,
     1},
    {"none right after a rewarded video",
     {E::Play, E::Fall, E::Seconds, E::Collectx2, E::VideoEnds, E::Seconds},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "video", "hide", "banner1", "banner1"},
     600,
     1},
    {"none over the start of a run",
     {E::Play, E::Fall, E::Seconds, E::Collect, E::Frame, E::Play, E::Second},
     GameState::Playing,
     {"race"},
     {"hide", "banner0", "hide", "banner1", "banner1", "hide", "banner0"},
     300,
     1},
    {"at most one per two runs",
     {E::Play, E::Fall, E::Seconds, E::Collect, E::Seconds, E::Play, E::Fall, E::Seconds, E::Collect, E::Seconds},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "hide", "banner1", "banner1", "inters", "hide", "banner0", "hide", "banner1", "banner1"},
     600,
     2},

    // A run is paid once, whatever comes first.
    {"a late reward after a reload pays the rest of the run, once",
     {E::Play, E::Fall, E::Seconds, E::Collectx2, E::Reload, E::VideoEnds, E::VideoEnds},
     GameState::Menu,
     {"menu"},
     {"hide", "banner0", "video", "banner1"},
     600,
     1},
};

// The tests here call SetUp again for each case of their loops, while TearDown runs once at the
// end. Whatever SetUp puts in place must therefore bear being put in place again over the last
// case's leavings.
class GameFlowTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The pacing outlives a scene load, which is how it can count runs across them. Left
        // alone, the runs and interstitials of one case would decide the verdicts of the next.
        AdvertPacing::ResetForTests();
        // Logged in: no launch banner in the adverts each case counts.
        NimboSDKCallback::InitCallback()->IsLogin = true;
        // A clock that stands still: however many frames and reloads a case has, no time passes
        // for the offline earnings, so the gold in a case is what the case itself put there.
        OfflineEarningTimer::SetClock([] { return int64_t{1'800'000'000}; });
        // Interstitials wait real time; here it runs with the game's.
        eng::Time::SetRealtimeSource([] { return eng::Time::time(); });
        // Off unless a case asks for it, as its panel would otherwise come up over the menu.
        DailySignIn::SetEnabled(false);
    }
    void TearDown() override {
        // The time source is global, so it is taken away here before it can reach tests that
        // follow.
        eng::Time::SetRealtimeSource({});
        GameSceneTest::TearDown();
    }

    // Looked up at each call instead of kept, because a reload builds the scene anew. It needs a
    // loaded scene with a player in it: the result is not checked for null.
    static PlayerController& Ball() { return *World().FindObjectOfType<PlayerController>(); }

    // Makes a new object at each call, so two crashes are hits on two different rocks. Apply hands
    // the collider straight to the ball's handler, and the physics has no part in it.
    static eng::Collider& Thing(const std::string& name, const std::string& tag, bool trigger) {
        auto& o = World().CreateObject(name);
        o.SetTag(tag);
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = trigger;
        box.transform().localPosition = {0, -1000, 0};  // far from the ball: only the reports made here
        return box;
    }

    // Active in the hierarchy, so a panel that is switched on under a hidden parent counts as
    // hidden, and so does an empty handle.
    static bool Shown(const eng::Handle<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

    static std::set<std::string> PanelsShown() {
        GameManager& gm = *game();
        std::set<std::string> shown;
        // The names noted here must be spelled as in the cases' `shown` sets, since the two are
        // compared as text.
        auto note = [&](const char* name, bool on) {
            if (on) shown.insert(name);
        };
        note("menu", Shown(gm.MenuUI));
        note("race", Shown(gm.HUdUI));
        note("win", Shown(gm.GameWinUI));
        note("loss", Shown(gm.GameOverUI));
        // A component that isn't in the scene counts as a panel not shown, so the null check comes
        // before the panel is asked for.
        const auto* pause = World().FindObjectOfType<PauseMenu>(true);
        note("pause", pause && Shown(pause->panel));
        note("login", LoginManager::Instance && Shown(LoginManager::Instance->login));
        const auto* offline = World().FindObjectOfType<OfflineEarningTimer>(true);
        note("offline", offline && Shown(offline->offLineBar));
        const auto* signIn = World().FindObjectOfType<DailySignIn>(true);
        note("signin", signIn && signIn->isOpen());
        note("rating", Shown(gm.evaluation));
        return shown;
    }

    // The advert calls among the log's lines, in order.
    static std::vector<std::string> Calls(const eng::CaptureSink& log) {
        std::vector<std::string> calls;
        // The adverts are recognised by their log text, so a changed wording there has to be
        // followed here. A line counts for the first text that matches, and lines that match none
        // are passed over.
        for (const eng::LogLine& l : log.Lines()) {
            const std::string& line = l.text;
            if (line.find("HideBanner") != std::string::npos)
                calls.push_back("hide");
            else if (line.find("显示Banner:0") != std::string::npos)
                calls.push_back("banner0");
            else if (line.find("显示Banner:1") != std::string::npos)
                calls.push_back("banner1");
            else if (line.find("显示插屏视频") != std::string::npos)
                calls.push_back("inters");
            else if (line.find("显示激励视频") != std::string::npos)
                calls.push_back("video");
        }
        return calls;
    }

    static void Apply(E e) {
        // Fetched afresh for each event, since the one before may have reloaded the scene and with
        // it the game manager.
        GameManager* gm = game();
        // There is no default branch: an event added to E without a case here would run as nothing
        // at all.
        switch (e) {
            case E::Play:
                gm->PlayButton();
                break;
            case E::Crash:
                Ball().OnCollisionEnter(Thing("Rock", "Obstacle", false));
                break;
            case E::Fall:
                // Puts the ball one unit below zero and keeps its distance along z. The frame
                // after it lets the game find the fall by itself, where E::FallReport tells the
                // flow directly.
                Ball().transform().SetPosition({0, -1, Ball().transform().position().z});
                World().Tick();
                break;
            case E::Finish:
                Ball().OnTriggerEnter(Thing("Finish", "Untagged", true));
                break;
            case E::Frame:
                World().Tick();
                break;
            case E::Seconds:
                World().RunSeconds(2);
                break;
            case E::Second:
                // Just past the second for which a tap holds an interstitial back. That way "none
                // over the start of a run" looks at a moment when the wait can no longer be what
                // keeps it away.
                World().RunSeconds(1.2f);
                break;
            case E::Collect:
                // With neither end panel up this falls through to the loss collect. That is what
                // "a collect before the run ended is refused" relies on: the call is made and the
                // game has to turn it down.
                if (Shown(gm->GameWinUI))
                    gm->CollectCoinAfterWin();
                else
                    gm->CollectCoinAfterOver();
                break;
            case E::Collectx2:
                if (Shown(gm->GameWinUI))
                    gm->CollectDoubleCoinAfterWin();
                else
                    gm->CollectDoubleCoinAfterOver();
                break;
            case E::VideoEnds:
                // "1" is the answer for a video watched to the end, "0" for one that was skipped.
                // Two of these events in a row are two answers to one video, and the second must
                // pay nothing. Without a slot the event does nothing.
                if (auto& slot = NimboSDKInterface::Instance().OnRewardVideo) slot("1");
                break;
            case E::Pause:
                // Calls the pause whatever the phase, so in the menu it is the game that has to
                // refuse it.
                if (auto* p = World().FindObjectOfType<PauseMenu>(true)) p->Pause();
                break;
            case E::Resume:
                if (auto* p = World().FindObjectOfType<PauseMenu>(true)) p->Resume();
                break;
            case E::Reload:
                Reload();
                break;
            case E::CollectOffline:
                if (auto* o = World().FindObjectOfType<OfflineEarningTimer>(true)) o->CollectHandle();
                break;
            case E::CloseSignIn:
                if (auto* s = World().FindObjectOfType<DailySignIn>(true)) s->Close();
                break;
            case E::ConfirmLogin:
                if (LoginManager::Instance) LoginManager::Instance->LoginScene();
                break;
            case E::Tab:
                gm->GoldButton();
                break;
            case E::Rate:
                gm->evaluationHandle(std::any(true));
                break;
            case E::OfflineWaits:
                // Nothing shows in the scene that is up; the cases put this before a collect,
                // whose reload brings the panel.
                eng::PlayerPrefs::SetInt("offline_gold", 300);
                break;
            case E::Away:
                // Away and Back set and clear the same reason. A run must nevertheless still be
                // held after Back, by the pause panel that came up meanwhile.
                eng::Application::SetPaused(eng::PauseReason::Background, true);
                break;
            case E::Back:
                eng::Application::SetPaused(eng::PauseReason::Background, false);
                break;
            case E::TwoCollects:
                // Inside a frame the reload waits for the frame's end, as it does for two taps.
                gm->StartCoroutine([](GameManager* g) -> eng::Routine {
                    // Moves both collects into the Tick below. The game manager comes in as a
                    // parameter because a coroutine keeps its parameters in its own frame, while
                    // the captures of this temporary lambda would be gone by the time it resumes.
                    co_await eng::NextFrame{};
                    g->CollectCoinAfterOver();
                    g->CollectCoinAfterOver();
                }(gm));
                World().Tick();
                break;
            case E::FallReport:
                // Goes past the ball, so it reaches the flow even after the finish, where a won
                // run must stay won.
                gm->flow.Fall();
                break;
        }
    }

    // A run worth 300 gold at the first levels.
    static void Fly() { game()->unAffixedDis = 900; }
};

TEST_F(GameFlowTest, EachRunOfEventsLeavesItsPhasePanelsAndAdverts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // gtest calls SetUp once for the whole test, so each case calls it again to start from the
        // fixture's state.
        SetUp();
        // The preferences and switches from here to Load must be set before it, because the scene
        // decides from them which panel comes up first.
        if (c.firstLaunch) eng::PlayerPrefs::DeleteKey("fly_gaming");
        if (c.offlineGold) eng::PlayerPrefs::SetInt("offline_gold", c.offlineGold);
        DailySignIn::SetEnabled(c.signIn);
        // With today stored as claimed, the menu has no sign-in to offer.
        if (!c.signIn) eng::PlayerPrefs::SetString(DailySignIn::kDateKey, DailySignIn::DateText(DailySignIn::Today()));
        Load();
        World().RunSeconds(3);  // past the launch's banner
        // Both are read after the first load, so the figures below count what the events did and
        // nothing from the launch.
        const int coin = Coin(), loads = World().loadCount();
        // Starts listening after the three seconds above; any earlier and the launch's own adverts
        // would be among the calls.
        eng::ScopedLogCapture log;
        for (E e : c.events) {
            // The distance is set again before each of these, because frames move the ball and a
            // reload starts from a new game manager. An end of the run then finds the 900 that
            // makes 300 gold.
            if (e == E::Play || e == E::Crash || e == E::Fall || e == E::Finish) Fly();
            Apply(e);
            if (e == E::Play) World().Tick();  // the run's first frame counts its gold
        }
        EXPECT_EQ(game()->gameState, c.phase);
        EXPECT_EQ(PanelsShown(), c.shown);
        EXPECT_EQ(Calls(*log), c.calls);
        // For the doubled collect: 900 of distance is 300 gold, the first VideoEnds pays 600 and
        // reloads, the second pays nothing, so the difference is 600 with one load.
        EXPECT_EQ(Coin() - coin, c.paid);
        EXPECT_EQ(World().loadCount() - loads, c.loads);
    }
}

// A won run too: the late reward tops the run up to twice its placed gold, and no more.
TEST_F(GameFlowTest, ALateRewardAfterAReloadPaysAWonRunOnce) {
    for (const char* code : {"1", "0"}) {
        SCOPED_TRACE(code);
        SetUp();
        eng::PlayerPrefs::SetString(DailySignIn::kDateKey, DailySignIn::DateText(DailySignIn::Today()));
        Load();
        const int coin = Coin();
        game()->PlayButton();
        Fly();
        World().Tick();
        Apply(E::Finish);
        World().RunSeconds(2);
        // Kept in a local before the reload, which replaces the game manager it is read from.
        const int won = game()->CurrentCollectedCoin;
        ASSERT_GT(won, 0);
        game()->CollectDoubleCoinAfterWin();
        Reload();
        // The single amount is paid by the reload, before the video has answered, so what is still
        // open is the second half.
        EXPECT_EQ(Coin() - coin, won) << "the next start pays what the store owed";
        // The slot belongs to the SDK interface and not to the scene, so the answer can still
        // arrive after the reload.
        auto& slot = NimboSDKInterface::Instance().OnRewardVideo;
        ASSERT_TRUE(slot);
        slot(code);
        slot(code);  // a second answer pays nothing more
        // With 120 won, the reload has paid 120; "1" adds another 120 and makes 240, while "0"
        // leaves it at 120.
        EXPECT_EQ(Coin() - coin, *code == '1' ? 2 * won : won);
    }
}

// The game's own pacing, fact by fact.
TEST(AdvertPacingTest, EachFactHasItsSay) {
    using V = AdvertPacing::Verdict;
    // `verdict`, `playing` and `panelUp` matter to Ask alone. RunEnded takes no time, so `at` on a
    // RunEnds step merely helps the reader; what counts is its place among the steps.
    struct Step {
        enum { RunEnds, Shown, VideoEnds, Tap, Ask } what;
        double at;
        V verdict = V::Show;  // for Ask
        bool playing = false, panelUp = false;
    };
    // The limits are inclusive: shown at 2, an ask at 61.9 is dropped and one at 62 passes; after
    // a tap at 5, an ask at 5.5 waits and one at 6 passes. The rules hold side by side: in "one
    // per two runs" the ask at 101 is long past the minute and is still dropped, as one run has
    // ended since. An open panel answers Wait even where no run has ended, which would otherwise
    // be Drop.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"none before a run has ended", {{Step::Ask, 100, V::Drop}, {Step::RunEnds, 101}, {Step::Ask, 102, V::Show}}},
        {"none over a run", {{Step::RunEnds, 1}, {Step::Ask, 2, V::Drop, true}}},
        {"a panel keeps it waiting, even before a run", {{Step::Ask, 1, V::Wait, false, true}}},
        {"one per two runs",
         {{Step::RunEnds, 1},
          {Step::Shown, 2},
          {Step::RunEnds, 100},
          {Step::Ask, 101, V::Drop},
          {Step::RunEnds, 200},
          {Step::Ask, 201, V::Show}}},
        {"a minute between two",
         {{Step::RunEnds, 1},
          {Step::Shown, 2},
          {Step::RunEnds, 3},
          {Step::RunEnds, 4},
          {Step::Ask, 61.9, V::Drop},
          {Step::Ask, 62, V::Show}}},
        {"a minute after a video",
         {{Step::RunEnds, 1}, {Step::VideoEnds, 10}, {Step::Ask, 69, V::Drop}, {Step::Ask, 70, V::Show}}},
        {"a tap keeps it waiting a second",
         {{Step::RunEnds, 1}, {Step::Tap, 5}, {Step::Ask, 5.5, V::Wait}, {Step::Ask, 6, V::Show}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pacing is static, so each case has to begin by wiping the history of the one before.
        AdvertPacing::ResetForTests();
        for (const Step& s : c.steps) switch (s.what) {
                case Step::RunEnds:
                    AdvertPacing::RunEnded();
                    break;
                case Step::Shown:
                    AdvertPacing::Shown(s.at);
                    break;
                case Step::VideoEnds:
                    AdvertPacing::VideoEnded(s.at);
                    break;
                case Step::Tap:
                    AdvertPacing::Tapped(s.at);
                    break;
                case Step::Ask:
                    EXPECT_EQ(AdvertPacing::Decide({s.at, s.playing, s.panelUp}), s.verdict) << s.at;
                    break;
            }
    }
    // Leaves no runs or times behind for other tests in the same process.
    AdvertPacing::ResetForTests();
}

}  // namespace
