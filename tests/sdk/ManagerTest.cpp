/*
 * Drives the SDK manager and the receiver of Android messages frame by frame and checks both
 * directions: what is sent to an Android activity, and which callbacks and flags change when
 * answers return. The tests use either a recording activity with preset flag answers or a
 * simulated channel that has to be ticked alongside the frames. Much of the state under test is
 * static or reached through singletons, so the fixture resets it before and after each test, and
 * table tests reset it again per row. Real time is a plain number that moves only when a test
 * moves it, which lets waits be checked just below and just above their limits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/ClientEventManager.h"
#include "core/EventManager.h"
#include "core/GlobalObjectManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "sdk/AndroidActivity.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdk/SendAndroid.h"
#include "sdk/SimulatedChannel.h"
#include "sdk/TimerTool.h"

namespace {

// An activity that records what the game sends and answers flags as told.
class RecordingActivity : public AndroidActivity {
public:
    void ReciveMessageFromHost(int32_t type, const std::string& msg) override { sent.emplace_back(type, msg); }
    bool CallBoolMethod(const std::string& name) override {
        ++queries[name];
        // A name missing from the map is inserted as false, so a flag that no test mentions is
        // refused.
        return flags[name];
    }
    int Count(int32_t type) const {
        int n = 0;
        // Each comparison adds 0 or 1, so the total covers everything sent since the activity was
        // last replaced.
        for (const auto& m : sent) n += m.first == type;
        return n;
    }

    std::vector<std::pair<int32_t, std::string>> sent;
    // Both adverts are allowed by default; a test that needs a refusal switches off just that
    // flag.
    std::map<std::string, bool> flags{{"getIntersFlag", true}, {"getVideoFlag", true}};
    std::map<std::string, int> queries;
};

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        eng::Platform::Set(eng::PlatformKind::Desktop);
        // The lambda reads realNow through the fixture, so TearDown has to replace this source
        // before the fixture is destroyed.
        eng::Time::SetRealtimeSource([this] { return realNow; });
    }
    void TearDown() override {
        ResetWorld();
        eng::Time::SetRealtimeSource({});
        eng::Platform::Set(previousPlatform);
    }
    // Static, so it cannot reach realNow or the recorder. Tests that call it once per case must
    // also renew the activity themselves, or counts from the previous case would carry over.
    static void ResetWorld() {
        // The channel keeps raw listener pointers, so it goes before the scene drops its objects.
        GlobalObjectManager::Release();
        eng::Scene::ResetForTests();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        NimboSDKInterface::ResetForTests();
        NimboSDKCallback::ResetForTests();
        SDKManager::ResetForTests();
        TimerTool::ResetForTests();
        EventManager::ResetForTests();
    }

    // One frame that also moves the real clock on.
    void Frame(double realSeconds = eng::Time::kFrame) {
        // The clock moves before the tick, so this frame already sees the new time. Frames run
        // through the scene directly, as with RunSeconds, leave realNow where it is.
        realNow += realSeconds;
        eng::Scene::Current().Tick();
    }
    void UseRecorder() { NimboSDKInterface::UseAndroid(activity); }

    eng::Scene& scene() { return eng::Scene::Current(); }

    // Read while the fixture is constructed, before SetUp switches to Desktop, so TearDown can put
    // back the platform that was set earlier.
    const eng::PlatformKind previousPlatform = eng::Platform::Current();
    double realNow = 0;
    RecordingActivity activity;
    eng::ScopedLogCapture log;
};

// Runs frames while the simulated Android side answers in step with them.
void Play(SimulatedChannel& channel, float seconds, const std::function<void()>& frame) {
    // The channel ticks first, so an answer it queues can be delivered by the frame of the same
    // pass. The frame step is passed in because this free function has no access to the fixture's
    // protected Frame.
    for (float t = 0; t < seconds; t += eng::Time::kFrame) {
        channel.Tick(eng::Time::kFrame);
        frame();
    }
}

TEST_F(ManagerTest, AScriptedLoginReachesIsLoginThroughOrbReceive) {
    SimulatedChannel channel;
    channel.Agree();  // the player accepts the publisher's terms
    NimboSDKInterface::UseAndroid(channel);
    int logins = 0;
    // The slot has to be filled for this test to work: the receiver turns IsLogin on only when a
    // login callback actually ran.
    NimboSDKInterface::Instance().OnLoginSuccess = [&] { ++logins; };

    SDKManager::Instance()->Login();
    NimboSDKCallback* receiver = NimboSDKCallback::InitCallback();
    ASSERT_NE(scene().Find("OrbReceive"), nullptr);
    // Sending the request is not enough; the flag must wait for the answer that arrives during the
    // frames below.
    EXPECT_FALSE(receiver->IsLogin);
    Play(channel, 2.0f, [&] { Frame(); });

    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(NimboSDKCallback::InitCallback()->IsLogin);
    EXPECT_TRUE(log->Contains(
        "Host LoginSuccess=================================ORBSDK===============================调用成功"));
    SDKManager::Instance()->Login();
    EXPECT_TRUE(log->Contains("玩家已经登录", eng::LogLevel::Debug));
}

struct VideoCase {
    const char* name;
    bool watch;
    const char* code;
};

TEST_F(ManagerTest, ARewardedVideoAnswersOnTheMainThreadBetweenFrames) {
    for (const VideoCase& c : {VideoCase{"watched", true, "1"}, VideoCase{"skipped", false, "0"}}) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SimulatedChannel channel;
        channel.Agree();
        NimboSDKInterface::UseAndroid(channel);
        SDKManager* manager = SDKManager::Instance();
        Frame();  // the manager's first frame: it now listens for ReturnGame

        std::vector<std::string> codes;
        // Starts as the id of no thread, so the comparison at the end also fails if the callback
        // never ran.
        std::thread::id calledOn;
        NimboSDKInterface::Instance().OnRewardVideo = [&](const std::string& code) {
            codes.push_back(code);
            calledOn = std::this_thread::get_id();
            EXPECT_TRUE(eng::Scene::Current().inFrame());
        };
        manager->ShowReward();
        EXPECT_FALSE(TimerTool::IsFirstShowInters);  // ReturnGame went out before the video
        ASSERT_TRUE(channel.State().videoPlaying);

        // One tick of the full video length finishes the video and earns code 1; skipping it gives
        // code 0.
        if (c.watch)
            channel.Tick(SimulatedChannel::Pacing{}.videoLength);
        else
            channel.SkipVideo();
        EXPECT_TRUE(codes.empty());  // queued until the next frame
        Frame();
        EXPECT_EQ(codes, std::vector<std::string>{c.code});
        EXPECT_EQ(calledOn, std::this_thread::get_id());
    }
}

TEST_F(ManagerTest, NoVideoMeansNoRequestAndNoReturnGame) {
    UseRecorder();
    activity.flags["getVideoFlag"] = false;
    SDKManager* manager = SDKManager::Instance();
    // Without this frame the manager would not be listening yet, and IsFirstShowInters would stay
    // true even if ReturnGame had been sent.
    Frame();
    manager->ShowReward();
    EXPECT_EQ(activity.Count(SendAndroid::ShowRewardedVideo), 0);
    EXPECT_TRUE(TimerTool::IsFirstShowInters);
    EXPECT_FALSE(manager->IsVideoFlag());
}

// The four flags after the name are the state before the resume; the last three fields are what
// must hold after it.
struct ResumeCase {
    const char* name;
    bool isLogin;
    bool isShowLogin;
    bool firstShowInters;
    bool intersFlag;
    int interstitials;
    bool firstShowIntersAfter;
    int loginsAfterWait;
};

// A login that was asked for but not completed comes first: it suppresses the advert and is
// retried after a wait. Otherwise IsFirstShowInters decides: true lets the advert through if
// getIntersFlag agrees, while false skips this one resume and is set back to true.
TEST_F(ManagerTest, ResumePolicy) {
    const ResumeCase cases[] = {
        {"login pending: retry, no advert", false, true, true, true, 0, true, 1},
        {"never asked to log in: advert", false, false, true, true, 1, true, 0},
        {"logged in, first resume: advert", true, true, true, true, 1, true, 0},
        {"logged in, flag refuses: nothing", true, true, true, false, 0, true, 0},
        {"right after a video: nothing, flag rearmed", true, true, false, true, 0, true, 0},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        activity = RecordingActivity{};
        activity.flags["getIntersFlag"] = c.intersFlag;
        UseRecorder();
        SDKManager::Instance();
        NimboSDKCallback* receiver = NimboSDKCallback::InitCallback();
        // Set before the frame and the pause, since the resume handler reads these flags when it
        // picks its branch.
        receiver->IsLogin = c.isLogin;
        receiver->IsShowLogin = c.isShowLogin;
        TimerTool::IsFirstShowInters = c.firstShowInters;
        Frame();

        scene().SetPaused(true);
        // Going into the pause sends nothing; the decision belongs to the resume.
        EXPECT_TRUE(activity.sent.empty());
        scene().SetPaused(false);
        EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), c.interstitials);
        EXPECT_EQ(TimerTool::IsFirstShowInters, c.firstShowIntersAfter);
        // Three seconds outlast the login wait, which the next test places between 2.4 and 2.6
        // seconds. realNow stands still meanwhile, so that wait does not depend on the real clock.
        scene().RunSeconds(3.0f);
        EXPECT_EQ(activity.Count(SendAndroid::Login), c.loginsAfterWait);
    }
}

TEST_F(ManagerTest, ASecondResumeRestartsTheLoginWait) {
    UseRecorder();
    SDKManager::Instance();
    NimboSDKCallback::InitCallback()->IsShowLogin = true;
    Frame();
    // No pause came before, yet this still counts as a resume and starts the wait.
    scene().SetPaused(false);
    scene().RunSeconds(1.5f);
    scene().SetPaused(false);
    // By now 3.9 s have passed since the first resume but only 2.4 s since the second, so a login
    // here would mean the first wait was still running. The next 0.2 s bring the second wait to
    // 2.6 s and the login goes out.
    scene().RunSeconds(2.4f);
    EXPECT_EQ(activity.Count(SendAndroid::Login), 0);
    scene().RunSeconds(0.2f);
    EXPECT_EQ(activity.Count(SendAndroid::Login), 1);

    // A login that succeeded meanwhile is not asked for again.
    NimboSDKInterface::Instance().OnLoginSuccess = [] {};
    scene().SetPaused(false);
    // Called directly, skipping the queue and the JSON parsing, so IsLogin is already set while
    // the new wait is still running.
    NimboSDKCallback::InitCallback()->Dowork(FromAndroid::LoginSuccess, "");
    scene().RunSeconds(3.0f);
    EXPECT_EQ(activity.Count(SendAndroid::Login), 1);
}

// The flag is asked when the second is over, not when the request is made. Either answer uses the
// request up: IsShow and timer are cleared and later frames do not ask again.
TEST_F(ManagerTest, AMenuInterstitialWaitsOneSecondOfRealTime) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "flag allows" : "flag refuses");
        ResetWorld();
        activity = RecordingActivity{};
        activity.flags["getIntersFlag"] = allowed;
        UseRecorder();
        SDKManager* manager = SDKManager::Instance();
        Frame();

        manager->ShowInters();
        Frame(0.5);
        // Only the difference from this count matters, so queries made earlier do not disturb the
        // check.
        const int queriesBefore = activity.queries["getIntersFlag"];
        // The total is now 0.99 s; the 0.02 s below brings it to 1.01 s. Staying off exactly 1
        // keeps rounding from deciding the result.
        Frame(0.49);
        EXPECT_EQ(activity.queries["getIntersFlag"], queriesBefore);
        EXPECT_TRUE(manager->IsShow);

        Frame(0.02);
        EXPECT_EQ(activity.queries["getIntersFlag"], queriesBefore + 1);
        EXPECT_FALSE(manager->IsShow);
        EXPECT_EQ(manager->timer, 0.0f);
        Frame(2.0);
        EXPECT_EQ(activity.queries["getIntersFlag"], queriesBefore + 1);
    }
}

// The menu asks before its first frame; a slow start-up (a loaded machine, the store opening)
// must not count towards the second.
TEST_F(ManagerTest, ARequestBeforeTheFirstFrameWaitsItsSecondFromTheManagersMaking) {
    UseRecorder();
    // Moved before the manager is made: a wait measured from clock zero would find 100 s already
    // gone and show the advert in the first frame.
    realNow = 100;
    SDKManager* manager = SDKManager::Instance();
    manager->ShowInters();
    Frame();
    Frame(0.9);
    EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), 0) << "the start-up counted as waiting";
    EXPECT_TRUE(manager->IsShow);
    Frame(0.2);
    EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), 1);
}

TEST_F(ManagerTest, ASecondRequestRestartsTheDelay) {
    UseRecorder();
    SDKManager* manager = SDKManager::Instance();
    Frame();
    manager->ShowInters();
    Frame(0.8);
    manager->ShowInters();
    // 1.6 s after the first request but 0.8 s after the second, so nothing may show yet; 0.3 s
    // more makes 1.1 s and exactly one advert for both requests.
    Frame(0.8);
    EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), 0);
    Frame(0.3);
    EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), 1);
}

TEST_F(ManagerTest, TheBackAndHomeKeysExitOnlyOnAndroid) {
    UseRecorder();
    SDKManager::Instance();
    Frame();
    eng::Input::KeyDown(eng::KeyCode::Escape);
    Frame();
    EXPECT_EQ(activity.Count(SendAndroid::Exit), 0);

    eng::Platform::Set(eng::PlatformKind::AndroidDevice);
    // The key is still held from the desktop half, so it is released first to make the next
    // KeyDown a new press.
    eng::Input::KeyUp(eng::KeyCode::Escape);
    eng::Input::KeyDown(eng::KeyCode::Escape);
    Frame();
    EXPECT_EQ(activity.Count(SendAndroid::Exit), 1);
    eng::Input::KeyUp(eng::KeyCode::Escape);
    eng::Input::KeyDown(eng::KeyCode::Escape);
    eng::Input::KeyDown(eng::KeyCode::Home);
    Frame();
    // Escape and Home pressed in the same frame each send their own Exit: 1 + 2 = 3.
    EXPECT_EQ(activity.Count(SendAndroid::Exit), 3);
}

TEST_F(ManagerTest, ASplashWithinTenSecondsBecomesAnInterstitial) {
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50);
    // The clock captures now by reference, so adding to now below moves the time the manager sees.
    TimerTool::SetClockForTests([&] { return now; });
    UseRecorder();
    SDKManager* manager = SDKManager::Instance();
    manager->ShowSplash();
    EXPECT_EQ(activity.Count(SendAndroid::ShowSplash), 1);
    now += std::chrono::seconds(9);
    manager->ShowSplash();
    EXPECT_EQ(activity.Count(SendAndroid::ShowSplash), 1);
    EXPECT_EQ(activity.Count(SendAndroid::ShowInterVideo), 1);
    now += std::chrono::seconds(2);  // not renewed by the interstitial: 11 s since the splash
    manager->ShowSplash();
    EXPECT_EQ(activity.Count(SendAndroid::ShowSplash), 2);
}

TEST_F(ManagerTest, ReceiverAndManagerSurviveLoadsAndTheManagerStopsListeningWhenGone) {
    // The loaded scene builds only "Level", so a manager or receiver found after a reload must
    // have been carried over, not created by the scene.
    scene().RegisterScene("game", [](eng::Scene& s) { s.CreateObject("Level"); });
    scene().LoadScene("game");
    UseRecorder();
    SDKManager* manager = SDKManager::Instance();
    NimboSDKCallback* receiver = NimboSDKCallback::InitCallback();
    EXPECT_EQ(receiver, NimboSDKCallback::InitCallback());
    Frame();
    EXPECT_EQ(ClientEventManager::Instance()->ListenerCount(ClientEventType::ReturnGame), 1);

    scene().LoadScene("game");
    EXPECT_EQ(SDKManager::Instance(), manager);
    EXPECT_EQ(NimboSDKCallback::InitCallback(), receiver);
    int orbs = 0;
    for (const auto& root : scene().roots()) orbs += root->name() == "OrbReceive";
    EXPECT_EQ(orbs, 1);

    // Destruction takes effect at once, since the listener count is checked without a frame in
    // between. The manager pointer must not be used from here on.
    scene().Destroy(manager->gameObject());
    EXPECT_EQ(ClientEventManager::Instance()->ListenerCount(ClientEventType::ReturnGame), 0);
    // Checked against null and not against the old pointer, because a new object may be given the
    // same address.
    EXPECT_NE(SDKManager::Instance(), nullptr);  // made afresh
}

TEST_F(ManagerTest, AnExistingOrbReceiveIsAdopted) {
    auto& orb = scene().CreateObject("OrbReceive");
    auto& placed = orb.AddComponent<NimboSDKCallback>();
    // The lookup goes by object name, so a receiver already placed in the scene is returned and no
    // second "OrbReceive" appears.
    EXPECT_EQ(NimboSDKCallback::InitCallback(), &placed);
    int orbs = 0;
    for (const auto& root : scene().roots()) orbs += root->name() == "OrbReceive";
    EXPECT_EQ(orbs, 1);
}

// Each message goes the real way: posted, then delivered to "OrbReceive" in the next frame.
class ReceiverTest : public ManagerTest {
protected:
    void SetUp() override {
        // Has to run first: its reset of the interface would otherwise come after the slots are
        // filled.
        ManagerTest::SetUp();
        UseRecorder();
        auto& sdk = NimboSDKInterface::Instance();
        sdk.OnInitSDKSuccessful = [this] { fired.push_back("init"); };
        sdk.OnInitSDKFail = [this] { fired.push_back("initFail"); };
        sdk.OnLoginSuccess = [this] { fired.push_back("login"); };
        sdk.OnLoginFail = [this] { fired.push_back("loginFail"); };
        sdk.OnLoginOut = [this] { fired.push_back("logout"); };
        sdk.OnSwitchAccount = [this] { fired.push_back("switch"); };
        sdk.OnRewardVideo = [this](const std::string& code) { fired.push_back("reward:" + code); };
        receiver = NimboSDKCallback::InitCallback();
    }
    void Deliver(const std::string& text) {
        // Object and method are looked up by these strings, so the spelling "recieve" must match
        // the receiver's own.
        eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", text);
        Frame();
    }
    std::vector<std::string> fired;
    NimboSDKCallback* receiver = nullptr;
};

// Most texts carry type 2 or something close to it, so a parser that is too lenient would show up
// as a "login" entry or a set IsLogin. For example, 4294967298 is 2^32 + 2 and would become 2 if
// cut to 32 bits.
TEST_F(ReceiverTest, MalformedMessagesChangeNothing) {
    const char* texts[] = {
        "",
        "this is not json",
        R"([2,""])",
        R"("just a string")",
        R"({"msg":""})",
        R"({"type":2})",
        R"({"type":2,"msg":null})",
        R"({"type":2,"msg":{"a":1}})",
        R"({"type":"abc","msg":""})",
        R"({"type":"2.5","msg":""})",
        R"({"type":2.5,"msg":""})",
        R"({"type":4294967298,"msg":""})",
        R"({"type":" 2","msg":""})",
        "{\"type\":2,\"msg\":\"\"",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        log->Clear();
        // Each text goes in twice, once directly to prove that nothing is thrown and once through
        // the queue, hence the two rejections expected below.
        EXPECT_NO_THROW(receiver->recieveMessageFromAndroid(text));
        Deliver(text);
        EXPECT_EQ(log->Count("NimboSDKCallback: message from Android rejected"), 2u);
        EXPECT_FALSE(log->Contains("failed"));  // nothing escaped to the frame's guard
    }
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(receiver->IsLogin);
}

struct CodeCase {
    const char* message;
    std::vector<std::string> fired;
    const char* logLine;  // nullptr: none
};

// Also fixes what the parser tolerates: a type given as a quoted number, a numeric msg passed on
// as text (1 becomes "1"), and extra fields. Codes 4 and 12 are accepted but fire nothing and log
// nothing.
TEST_F(ReceiverTest, EachCodeFiresItsSlot) {
    const CodeCase cases[] = {
        {R"({"type":0,"msg":""})",
         {"init"},
         "Host InitSDKSuccessful ================================= ORBSDK =============================== 调用成功"},
        {R"({"type":1,"msg":""})",
         {"initFail"},
         "Host InitSDKFail ================================= ORBSDK =============================== 调用失败"},
        {R"({"type":"3","msg":""})",
         {"loginFail"},
         "Host LoginFail====================================ORBSDK===============================调用失败"},
        {R"({"type":7,"msg":"1"})", {"reward:1"}, nullptr},
        {R"({"type":7,"msg":"0"})", {"reward:0"}, nullptr},
        {R"({"type":7,"msg":1})", {"reward:1"}, nullptr},
        {R"({"type":9,"msg":""})", {"logout"}, nullptr},
        {R"({"type":10,"msg":"","extra":true})", {"switch"}, nullptr},
        {R"({"type":4,"msg":""})", {}, nullptr},
        {R"({"type":12,"msg":"anything"})", {}, nullptr},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.message);
        fired.clear();
        log->Clear();
        Deliver(c.message);
        EXPECT_EQ(fired, c.fired);
        if (c.logLine)
            EXPECT_TRUE(log->Contains(c.logLine, eng::LogLevel::Debug));
        else
            EXPECT_TRUE(log->Lines().empty());
        EXPECT_FALSE(receiver->IsLogin);
    }
}

TEST_F(ReceiverTest, LoginSuccessSetsIsLoginOnlyWhenACallbackRan) {
    NimboSDKInterface::Instance().OnLoginSuccess = nullptr;
    Deliver(R"({"type":"2","msg":""})");
    EXPECT_TRUE(log->Contains(
        "Host LoginSuccess=================================ORBSDK===============================调用成功"));
    EXPECT_FALSE(receiver->IsLogin);

    // Starts true, so reading false afterwards proves both that the callback ran and that IsLogin
    // was not yet set at that moment.
    bool sawFlagInCallback = true;
    NimboSDKInterface::Instance().OnLoginSuccess = [&] {
        sawFlagInCallback = receiver->IsLogin;
        // IsLogin must still become true although the slot is empty once the callback returns, so
        // the receiver cannot decide by looking at the slot after the call.
        NimboSDKInterface::Instance().OnLoginSuccess = nullptr;  // a callback may clear its own slot
    };
    Deliver(R"({"type":"2","msg":""})");
    EXPECT_FALSE(sawFlagInCallback);
    EXPECT_TRUE(receiver->IsLogin);

    Deliver(R"({"type":9,"msg":""})");
    // A logout message fires its slot but leaves IsLogin as it was.
    EXPECT_TRUE(receiver->IsLogin);
}

}  // namespace
