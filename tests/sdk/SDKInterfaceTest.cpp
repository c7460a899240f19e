/*
 * Checks the two implementations behind NimboSDKInterface against shared tables, then checks how
 * Instance() chooses between them. Each row of Operations() runs against SDKInterfaceDefault,
 * which must log one line, and against SDKInterfaceAndroid, which must send one coded message to
 * the activity; Flags() does the same for the yes/no queries. The chosen implementation and its
 * callback slots last until ResetForTests, so the fixture resets before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "sdk/AndroidActivity.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKInterfaceDefault.h"
#include "sdk/SendAndroid.h"

namespace {

struct Sent {
    int32_t type;
    std::string msg;
    // Compares type and text, so whole vectors can be checked at once for count, order and
    // content.
    bool operator==(const Sent&) const = default;
};

// Stands for the activity: records what arrives, answers flags from a table, throws on demand.
class FakeActivity : public AndroidActivity {
public:
    void ReciveMessageFromHost(int32_t type, const std::string& msg) override {
        // Throws before recording, so sent holds only the messages that got through.
        if (throwOnMessage) throw std::runtime_error("activity gone");
        sent.push_back({type, msg});
    }
    bool CallBoolMethod(const std::string& name) override {
        // Recorded before the throw, so a failed query still shows up in asked.
        asked.push_back(name);
        if (throwOnFlag) throw std::runtime_error("no such method " + name);
        return flagValue;
    }
    std::vector<Sent> sent;
    std::vector<std::string> asked;
    bool flagValue = true;
    bool throwOnMessage = false;
    bool throwOnFlag = false;
};

class SDKTest : public ::testing::Test {
protected:
    void SetUp() override { NimboSDKInterface::ResetForTests(); }
    void TearDown() override { NimboSDKInterface::ResetForTests(); }
    eng::ScopedLogCapture log;
};

struct Operation {
    const char* name;
    std::function<void(NimboSDKInterface&)> call;
    const char* logLine;  // the default implementation's line
    int32_t code;         // what the bridge sends
    const char* msg;
};

// The default and bridge tests both loop over these rows, so a new interface operation is covered
// only once it has a row here. The vector is built on the first call and shared afterwards.
const std::vector<Operation>& Operations() {
    // Calls without an argument expect an empty message. Method and code names differ in places:
    // Openforum sends OpenMoment and ShowInters sends ShowInterVideo. The empty banner argument
    // and the query text with its reserved and non-ASCII characters must pass through unchanged.
    static const std::vector<Operation> ops = {
        {"Login", [](NimboSDKInterface& s) { s.Login(); }, "登录", SendAndroid::Login, ""},
        {"ShowBanner1", [](NimboSDKInterface& s) { s.ShowBanner("1"); }, "显示Banner:1", SendAndroid::BannerAD, "1"},
        {"ShowBannerEmpty", [](NimboSDKInterface& s) { s.ShowBanner(""); }, "显示Banner:", SendAndroid::BannerAD, ""},
        {"HideBanner", [](NimboSDKInterface& s) { s.HideBanner(); }, "HideBanner", SendAndroid::HideBanner, ""},
        {"ShowSplash", [](NimboSDKInterface& s) { s.ShowSplash(); }, "显示闪屏", SendAndroid::ShowSplash, ""},
        {"ShowInters", [](NimboSDKInterface& s) { s.ShowInters(); }, "显示插屏视频", SendAndroid::ShowInterVideo, ""},
        {"ShowReward", [](NimboSDKInterface& s) { s.ShowReward(); }, "显示激励视频", SendAndroid::ShowRewardedVideo,
         ""},
        {"Exit", [](NimboSDKInterface& s) { s.Exit(); }, "退出", SendAndroid::Exit, ""},
        {"queryGameData", [](NimboSDKInterface& s) { s.queryGameData("https://example.com/q?a=1&b=中"); },
         "查询游戏数据：https://example.com/q?a=1&b=中", SendAndroid::queryGameData, "https://example.com/q?a=1&b=中"},
        {"Openforum", [](NimboSDKInterface& s) { s.Openforum(); }, "打开论坛", SendAndroid::OpenMoment, ""},
        {"OpenMoreGame", [](NimboSDKInterface& s) { s.OpenMoreGame(); }, "打开更多游戏", SendAndroid::OpenMoreGame, ""},
        {"showBigNative", [](NimboSDKInterface& s) { s.showBigNative(); }, "showBigNative", SendAndroid::showBigNative,
         ""},
        {"hideBigNative", [](NimboSDKInterface& s) { s.hideBigNative(); }, "hideBigNative", SendAndroid::hideBigNative,
         ""},
        {"checkBigNative", [](NimboSDKInterface& s) { s.checkBigNative(); }, "checkBigNative",
         SendAndroid::checkBigNative, ""},
    };
    return ops;
}

struct Flag {
    // Serves as the test label and as the exact string that the bridge must pass to
    // CallBoolMethod.
    const char* name;
    std::function<bool(NimboSDKInterface&)> query;
};

const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"getIntersFlag", [](NimboSDKInterface& s) { return s.getIntersFlag(); }},
        {"getVideoFlag", [](NimboSDKInterface& s) { return s.getVideoFlag(); }},
        {"getBigNativeFlag", [](NimboSDKInterface& s) { return s.getBigNativeFlag(); }},
        {"isSupportExit", [](NimboSDKInterface& s) { return s.isSupportExit(); }},
    };
    return flags;
}

TEST_F(SDKTest, DefaultWritesExactlyOneDebugLinePerOperation) {
    SDKInterfaceDefault sdk;
    for (const Operation& op : Operations()) {
        log->Clear();
        op.call(sdk);
        const auto lines = log->Lines();
        // ASSERT ends the test here, because the next checks read lines[0], which does not exist
        // if nothing was logged.
        ASSERT_EQ(lines.size(), 1u) << op.name;
        EXPECT_EQ(lines[0].level, eng::LogLevel::Debug) << op.name;
        EXPECT_EQ(lines[0].text, op.logLine) << op.name;
    }
}

TEST_F(SDKTest, DefaultFlagsAreAllTrueAndSilent) {
    SDKInterfaceDefault sdk;
    for (const Flag& flag : Flags()) EXPECT_TRUE(flag.query(sdk)) << flag.name;
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SDKTest, BridgeSendsEachOperationAsOneCodedMessage) {
    FakeActivity activity;
    SDKInterfaceAndroid sdk(activity);
    for (const Operation& op : Operations()) {
        activity.sent.clear();
        op.call(sdk);
        EXPECT_EQ(activity.sent, (std::vector<Sent>{{op.code, op.msg}})) << op.name;
    }
    // The bridge sends an advert request without asking a flag first. That check belongs to the
    // caller, as SDKManager does before a rewarded video.
    EXPECT_TRUE(activity.asked.empty());
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SDKTest, BridgeAsksEachFlagByItsNameAndReturnsTheAnswer) {
    FakeActivity activity;
    SDKInterfaceAndroid sdk(activity);
    // Both answers are tried, so a bridge that returned a constant would fail in one of the
    // passes.
    for (const bool value : {true, false}) {
        activity.flagValue = value;
        for (const Flag& flag : Flags()) {
            activity.asked.clear();
            EXPECT_EQ(flag.query(sdk), value) << flag.name;
            EXPECT_EQ(activity.asked, std::vector<std::string>{flag.name});
        }
    }
    EXPECT_TRUE(activity.sent.empty());
}

TEST_F(SDKTest, BridgeSurvivesAFailingActivity) {
    FakeActivity activity;
    activity.throwOnFlag = true;
    activity.throwOnMessage = true;
    SDKInterfaceAndroid sdk(activity);
    for (const Flag& flag : Flags()) {
        log->Clear();
        // An exception from the activity turns into false, the same answer as "not available". The
        // error line is what tells the two apart.
        EXPECT_FALSE(flag.query(sdk)) << flag.name;
        EXPECT_TRUE(log->Contains("no such method " + std::string(flag.name), eng::LogLevel::Error)) << flag.name;
    }
    log->Clear();
    EXPECT_NO_THROW(sdk.ShowBanner("1"));
    EXPECT_TRUE(log->Contains("ReciveMessageFromHost failed: activity gone", eng::LogLevel::Error));
}

TEST_F(SDKTest, InstanceFollowsTheSelection) {
    FakeActivity selected;
    NimboSDKInterface::UseAndroid(selected);
    NimboSDKInterface::Instance().Login();
    EXPECT_EQ(selected.sent, (std::vector<Sent>{{SendAndroid::Login, ""}}));

    // A choice made once Instance() is in use is refused, so the reset has to come before
    // UseDefault.
    NimboSDKInterface::ResetForTests();
    NimboSDKInterface::UseDefault();
    EXPECT_NE(dynamic_cast<SDKInterfaceDefault*>(&NimboSDKInterface::Instance()), nullptr);
    // Choosing the default on purpose logs nothing, unlike the fallback for a missing activity.
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SDKTest, InstanceWithoutSelectionUsesTheInstalledActivity) {
    auto owned = std::make_unique<FakeActivity>();
    // Taken before the move: Install takes over the unique_ptr, and the test still needs to reach
    // the object.
    FakeActivity& installed = *owned;
    ASSERT_TRUE(AndroidActivity::Install(std::move(owned)));
    EXPECT_FALSE(AndroidActivity::Install(std::make_unique<FakeActivity>()));  // the first one stays
    // No selection was made, so Instance() finds the installed activity by itself. The next test
    // expects none, so in a shared process the fixture's reset has to drop this one.
    NimboSDKInterface::Instance().HideBanner();
    EXPECT_EQ(installed.sent, (std::vector<Sent>{{SendAndroid::HideBanner, ""}}));
}

TEST_F(SDKTest, InstanceWithNothingToTalkToFallsBackToTheDefaultLoudly) {
    NimboSDKInterface& sdk = NimboSDKInterface::Instance();
    EXPECT_NE(dynamic_cast<SDKInterfaceDefault*>(&sdk), nullptr);
    EXPECT_TRUE(log->Contains("no Android activity installed", eng::LogLevel::Error));
}

TEST_F(SDKTest, InstanceIsBuiltOnceAndKeepsItsSlots) {
    NimboSDKInterface::UseDefault();
    NimboSDKInterface& first = NimboSDKInterface::Instance();
    std::vector<std::string> got;
    first.OnRewardVideo = [&](const std::string& code) { got.push_back("first " + code); };
    // A slot holds one function, so this assignment replaces the first, and code "1" later yields
    // "second 1" alone.
    first.OnRewardVideo = [&](const std::string& code) { got.push_back("second " + code); };

    FakeActivity late;
    NimboSDKInterface::UseAndroid(late);  // too late: refused
    NimboSDKInterface& again = NimboSDKInterface::Instance();
    EXPECT_EQ(&first, &again);
    EXPECT_TRUE(log->Contains("already in use", eng::LogLevel::Error));
    // Calling an empty std::function throws std::bad_function_call, so the test stops here if the
    // slot was lost.
    ASSERT_TRUE(again.OnRewardVideo);
    again.OnRewardVideo("1");
    EXPECT_EQ(got, std::vector<std::string>{"second 1"});
    // A slot that nobody assigned stays empty, so code that fires slots has to test them first.
    EXPECT_FALSE(again.OnLoginSuccess);
}

}  // namespace
