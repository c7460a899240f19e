#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/PrefsStore.h"
#include "sdk/AndroidMessage.h"
#include "sdk/SendAndroid.h"
#include "sdk/SimulatedChannel.h"

namespace {

using Mode = SimulatedChannel::Mode;

// Drains the queue, checking every message is addressed to the receiver.
std::vector<std::string> Answers() {
    std::vector<std::string> texts;
    // Draining also removes the messages, so a bare Answers() call discards what has arrived so
    // far and the next call returns just what came later. A wrongly addressed message fails the
    // test, but its text is still collected.
    for (const eng::NamedMessage& m : eng::MessageQueue::Drain()) {
        EXPECT_EQ(m.object, "OrbReceive");
        EXPECT_EQ(m.method, "recieveMessageFromAndroid");
        texts.push_back(m.argument);
    }
    return texts;
}

// Ticks in steps of a frame-ish size so due times are crossed the way the host crosses them.
void Advance(SimulatedChannel& channel, float seconds, float step = 0.1f) {
    // Advance(channel, 0.8f) makes eight ticks of 0.1; the 1e-4 slack keeps rounding in the summed
    // t from adding a ninth. A span that is no multiple of the step is rounded up, so 0.25 would
    // make three ticks.
    for (float t = 0; t < seconds - 1e-4f; t += step) channel.Tick(step);
}

// The player agreed to the publisher's terms on an earlier launch, unless a test starts afresh.
class SimulatedChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MessageQueue::Drain();
        // The new store has to be in place before the agreement is written, or SetInt would put it
        // into the store being replaced.
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        eng::PlayerPrefs::SetInt(SimulatedChannel::kConsentKey, 1);
    }
    void TearDown() override {
        eng::MessageQueue::Drain();
        // Leaves an empty store behind, so the agreement does not leak into another suite run by
        // the same process.
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    }
    static void FreshInstall() { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }
    eng::ScopedLogCapture log;
};

// The answers are compared character for character, so key order and spacing count. In type 7 the
// msg holds the outcome: "1" for a video watched to its end, "0" for a skipped one.
const std::string kInit = R"({"type":0,"msg":""})";
const std::string kLogin = R"({"type":2,"msg":""})";
const std::string kEarned = R"({"type":7,"msg":"1"})";
const std::string kSkipped = R"({"type":7,"msg":"0"})";

TEST_F(SimulatedChannelTest, ReportsInitialisationOnceShortlyAfterStart) {
    SimulatedChannel channel;
    channel.Tick(0.2f);
    EXPECT_TRUE(Answers().empty());
    // This makes 0.6 s in all, so the answer has to fall due after 0.2 s and by 0.6 s. The ten
    // seconds that follow show it is not repeated.
    channel.Tick(0.4f);
    EXPECT_EQ(Answers(), std::vector<std::string>{kInit});
    Advance(channel, 10.0f);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(SimulatedChannelTest, AnswersLoginAfterADelay) {
    SimulatedChannel channel;
    // A single one-second tick brings the init answer, and the drain below drops it, so the later
    // comparisons see the login alone.
    channel.Tick(1.0f);
    Answers();
    channel.ReciveMessageFromHost(SendAndroid::Login, "");
    Advance(channel, 0.8f);
    EXPECT_TRUE(Answers().empty());
    // The delay runs from the request, not from the channel's start: nothing after 0.8 s, the
    // answer by 1.1 s.
    Advance(channel, 0.3f);
    EXPECT_EQ(Answers(), std::vector<std::string>{kLogin});
}

TEST_F(SimulatedChannelTest, RewardedVideoEndsWithItsResult) {
    SimulatedChannel channel;
    channel.Tick(1.0f);
    Answers();
    EXPECT_TRUE(channel.CallBoolMethod("getVideoFlag"));

    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    EXPECT_TRUE(channel.State().videoPlaying);
    EXPECT_FLOAT_EQ(channel.State().videoSecondsLeft, 5.0f);
    EXPECT_FALSE(channel.CallBoolMethod("getVideoFlag"));
    Advance(channel, 4.5f);
    EXPECT_TRUE(Answers().empty());
    // 45 ticks of 0.1 leave 5.0 - 4.5 = 0.5 s; the tolerance absorbs the rounding those float
    // steps add up.
    EXPECT_NEAR(channel.State().videoSecondsLeft, 0.5f, 1e-3f);
    Advance(channel, 0.6f);
    EXPECT_EQ(Answers(), std::vector<std::string>{kEarned});
    EXPECT_FALSE(channel.State().videoPlaying);
    EXPECT_TRUE(channel.CallBoolMethod("getVideoFlag"));

    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    Advance(channel, 2.0f);
    // Skipping answers at once, with no tick in between, while 3 of the 5 seconds are still left.
    channel.SkipVideo();
    EXPECT_EQ(Answers(), std::vector<std::string>{kSkipped});
    EXPECT_FALSE(channel.State().videoPlaying);
    channel.SkipVideo();  // nothing playing: no answer
    // Six seconds run well past the moment the skipped video would have ended, so a leftover end
    // timer would show up here as a second answer.
    Advance(channel, 6.0f);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(SimulatedChannelTest, ASecondVideoRequestWhilePlayingIsIgnored) {
    SimulatedChannel channel;
    channel.Tick(1.0f);
    Answers();
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    Advance(channel, 3.0f);
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    // This is 5.5 s after the first request but 2.5 s after the second. Had the second restarted
    // the video, no answer would be here yet; had it been queued, its own result would turn up in
    // the five seconds below.
    Advance(channel, 2.5f);
    EXPECT_EQ(Answers(), std::vector<std::string>{kEarned});
    Advance(channel, 5.0f);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(SimulatedChannelTest, BannerAndInterstitialShowWhatWasAsked) {
    SimulatedChannel channel;
    channel.ReciveMessageFromHost(SendAndroid::BannerAD, "1");
    // Banner calls take effect without a tick, and a second BannerAD replaces the argument of the
    // one before.
    EXPECT_TRUE(channel.State().bannerShown);
    EXPECT_EQ(channel.State().bannerArgument, "1");
    channel.ReciveMessageFromHost(SendAndroid::BannerAD, "0");
    EXPECT_EQ(channel.State().bannerArgument, "0");
    channel.ReciveMessageFromHost(SendAndroid::HideBanner, "");
    EXPECT_FALSE(channel.State().bannerShown);

    EXPECT_TRUE(channel.CallBoolMethod("getIntersFlag"));
    channel.ReciveMessageFromHost(SendAndroid::ShowInterVideo, "");
    EXPECT_TRUE(channel.State().interstitialShowing);
    EXPECT_FALSE(channel.CallBoolMethod("getIntersFlag"));
    channel.CloseInterstitial();
    EXPECT_FALSE(channel.State().interstitialShowing);
    // 118 ticks of 0.5 reach 59 s, and the 1.5 s further down make 60.5 s. No time passes between
    // showing and closing the interstitial, so the test does not tell which of the two starts the
    // minute.
    Advance(channel, 59.0f, 0.5f);
    EXPECT_FALSE(channel.CallBoolMethod("getIntersFlag"));  // paced: once a minute
    Advance(channel, 1.5f, 0.5f);
    EXPECT_TRUE(channel.CallBoolMethod("getIntersFlag"));
}

TEST_F(SimulatedChannelTest, OtherFlagsReadFalseAndUnknownOnesAreLogged) {
    SimulatedChannel channel;
    EXPECT_FALSE(channel.CallBoolMethod("getBigNativeFlag"));
    EXPECT_FALSE(channel.CallBoolMethod("isSupportExit"));
    // Has to come before the unknown name is asked for, since that call writes an error line to
    // the same capture.
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_FALSE(channel.CallBoolMethod("getSomething"));
    EXPECT_TRUE(log->Contains("getSomething", eng::LogLevel::Error));
}

TEST_F(SimulatedChannelTest, BadHostTimeDoesNotMoveTheChannel) {
    SimulatedChannel channel;
    // Infinity would make each pending answer due at once if it were added to the clock, so the
    // init answer staying away shows the value was dropped.
    for (const float bad :
         {-5.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        channel.Tick(bad);
    }
    EXPECT_TRUE(Answers().empty());
}

// The scripted session of the fault-mode tests: start, login, one watched video.
std::vector<std::string> ScriptedSession(Mode mode) {
    SimulatedChannel channel(mode);
    // Each wait outlasts the delay of the answer it is for (1 s for init, 1.5 s for login, 5.5 s
    // for the 5 s video), so answers come in request order. The queue is read once, at the end.
    Advance(channel, 1.0f);
    channel.ReciveMessageFromHost(SendAndroid::Login, "");
    Advance(channel, 1.5f);
    channel.ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    Advance(channel, 5.5f);
    return Answers();
}

TEST_F(SimulatedChannelTest, FaultModes) {
    EXPECT_EQ(ScriptedSession(Mode::Normal), (std::vector<std::string>{kInit, kLogin, kEarned}));
    EXPECT_TRUE(ScriptedSession(Mode::NeverAnswers).empty());
    // Both copies of an answer come before the next answer, so a doubled login cannot land behind
    // the video's result.
    EXPECT_EQ(ScriptedSession(Mode::AnswersTwice),
              (std::vector<std::string>{kInit, kInit, kLogin, kLogin, kEarned, kEarned}));

    const auto& garbage = SimulatedChannel::GarbageTexts();
    // Garbage replaces the real texts one for one, and a new channel starts from the first text.
    EXPECT_EQ(ScriptedSession(Mode::AnswersGarbage), (std::vector<std::string>{garbage[0], garbage[1], garbage[2]}));
}

TEST_F(SimulatedChannelTest, GarbageRotatesThroughTextsTheParserRejects) {
    const auto& garbage = SimulatedChannel::GarbageTexts();
    for (const std::string& text : garbage) {
        std::string error;
        EXPECT_FALSE(ParseAndroidMessage(text, &error)) << text;
    }
    SimulatedChannel channel(Mode::AnswersGarbage);
    channel.Tick(1.0f);
    // The init answer has already used garbage[0], so one login per text makes one answer more
    // than there are texts: with three texts the order is 0, 1, 2, 0.
    for (size_t i = 0; i < garbage.size(); ++i) {
        channel.ReciveMessageFromHost(SendAndroid::Login, "");
        channel.Tick(1.0f);
    }
    std::vector<std::string> expected(garbage.begin(), garbage.end());
    expected.push_back(garbage[0]);  // wrapped round
    EXPECT_EQ(Answers(), expected);
}

TEST_F(SimulatedChannelTest, OnTheFirstLaunchNothingStartsUntilThePlayerAgrees) {
    FreshInstall();
    SimulatedChannel channel;
    EXPECT_TRUE(channel.State().consentAsked);
    // Calls made before the agreement are held, not lost: the banner and the login both take
    // effect once Agree runs.
    channel.ReciveMessageFromHost(SendAndroid::Login, "");
    channel.ReciveMessageFromHost(SendAndroid::BannerAD, "0");
    Advance(channel, 10.0f);
    EXPECT_TRUE(Answers().empty());
    EXPECT_FALSE(channel.State().bannerShown);
    for (const char* flag : {"getVideoFlag", "getIntersFlag"}) EXPECT_FALSE(channel.CallBoolMethod(flag)) << flag;

    channel.Agree();
    EXPECT_FALSE(channel.State().consentAsked);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SimulatedChannel::kConsentKey), 1);
    EXPECT_TRUE(channel.State().bannerShown) << "the held calls are made";
    EXPECT_TRUE(channel.CallBoolMethod("getVideoFlag"));
    // Init and login answer the agreement after their usual delays.
    Advance(channel, 0.4f);
    // Ten seconds have passed since the login was asked for, yet nothing is due: the delays count
    // from Agree.
    EXPECT_TRUE(Answers().empty());
    Advance(channel, 0.7f);
    EXPECT_EQ(Answers(), (std::vector<std::string>{kInit, kLogin}));

    // The next launch finds the agreement and starts at once.
    SimulatedChannel next;
    // The first channel still exists but is no longer ticked, so the init answer below can come
    // from the new one alone.
    EXPECT_FALSE(next.State().consentAsked);
    Advance(next, 0.6f);
    EXPECT_EQ(Answers(), std::vector<std::string>{kInit});
}

TEST_F(SimulatedChannelTest, RefusingShowsANoticeClosesTheGameAndAsksAgainNextLaunch) {
    FreshInstall();
    // Both passes share one prefs store, so the second channel is the next launch after a refusal;
    // its Decline works just because the question is asked again.
    for (const bool pressClose : {false, true}) {
        SCOPED_TRACE(pressClose ? "closed by the player" : "closed by itself");
        SimulatedChannel channel;
        channel.ReciveMessageFromHost(SendAndroid::Login, "");
        channel.Decline();
        EXPECT_TRUE(channel.State().consentDeclined);
        EXPECT_FALSE(channel.State().consentAsked);
        channel.Agree();  // too late: the question is gone
        EXPECT_FALSE(channel.CloseRequested()) << "the notice is read first";
        if (pressClose) {
            channel.CloseNow();
        } else {
            // The notice stays for about three seconds: not closed at 2.9 s, closed by 3.1 s.
            // CloseNow, in the other pass, needs no tick.
            Advance(channel, 2.9f);
            EXPECT_FALSE(channel.CloseRequested());
            Advance(channel, 0.2f);
        }
        EXPECT_TRUE(channel.CloseRequested());
        channel.ReciveMessageFromHost(SendAndroid::Login, "");
        Advance(channel, 5.0f);
        EXPECT_TRUE(Answers().empty()) << "the SDK never started";
        EXPECT_FALSE(eng::PlayerPrefs::HasKey(SimulatedChannel::kConsentKey)) << "a refusal is not kept";
    }
}

TEST_F(SimulatedChannelTest, TheConsentSummaryNamesBothPublisherTexts) {
    // The searches compare bytes, so the summary and this source must share one encoding. The two
    // Chinese terms mean user agreement and privacy policy.
    const std::string summary = SimulatedChannel::ConsentSummary();
    EXPECT_NE(summary.find("用户协议"), std::string::npos);
    EXPECT_NE(summary.find("隐私政策"), std::string::npos);
    EXPECT_NE(summary.find("Varlo"), std::string::npos);
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
