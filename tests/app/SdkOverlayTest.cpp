#include "app/SdkOverlay.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/PrefsStore.h"
#include "sdk/SimulatedChannel.h"

namespace {

constexpr int kW = 540, kH = 960;

eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A press on the consent step's buttons, the way the window host hands it on.
void Press(SimulatedChannel& channel, bool second) {
    const eng::gl::HostOverlay o = app::OverlayFor(&channel);
    const eng::gl::OverlayLayout l = eng::gl::LayoutOverlay(kW, kH, !o.secondButtonText.empty());
    EXPECT_TRUE(eng::gl::OverlayTakesPress(o, Centre(second ? l.secondButton : l.button), kW, kH));
}

class SdkOverlayTest : public ::testing::Test {
protected:
    void SetUp() override { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }
    void TearDown() override {
        eng::MessageQueue::Drain();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    }
    eng::ScopedLogCapture log;
};

TEST_F(SdkOverlayTest, TheConsentStepOffersBothAnswersAndEachButtonGivesItsOwn) {
    {
        SimulatedChannel channel;
        const eng::gl::HostOverlay o = app::OverlayFor(&channel);
        EXPECT_TRUE(o.modal);
        EXPECT_EQ(o.title, "用户协议与隐私政策");
        EXPECT_EQ(o.buttonText, "同意");
        EXPECT_EQ(o.secondButtonText, "不同意");
        EXPECT_NE(o.detail.find("《贴地飞球》隐私政策"), std::string::npos);
        // A press beside the buttons answers nothing but stays on the overlay.
        EXPECT_TRUE(eng::gl::OverlayTakesPress(o, {kW / 2.0f, 10}, kW, kH));
        EXPECT_TRUE(channel.State().consentAsked);

        Press(channel, true);
        EXPECT_TRUE(channel.State().consentDeclined);
        const eng::gl::HostOverlay notice = app::OverlayFor(&channel);
        EXPECT_EQ(notice.title, "无法开始游戏");
        EXPECT_TRUE(notice.secondButtonText.empty());
        Press(channel, false);
        EXPECT_TRUE(channel.CloseRequested());
    }
    SimulatedChannel again;
    Press(again, false);
    EXPECT_FALSE(again.State().consentAsked);
    EXPECT_FALSE(again.State().consentDeclined);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SimulatedChannel::kConsentKey), 1);
    EXPECT_FALSE(app::OverlayFor(&again).modal);
}

}  // namespace
