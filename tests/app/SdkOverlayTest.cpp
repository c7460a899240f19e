/*
 * Drives the consent step that a simulated SDK channel shows over the game, through the same
 * overlay calls for pointer and keyboard. Each test builds a channel, turns its state into an
 * overlay with OverlayFor, presses or keys that overlay, then reads the result back from the
 * channel or the preferences. An overlay only pictures one moment, so it is fetched again after an
 * input that changes the step. The last test also loads the game, because the documents open as
 * panels in the scene while the question stays pending.
 */
#include "app/SdkOverlay.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "tests/support/GameWorld.h"
#include "ui/PrivacyPolicyTool.h"
#include "engine/MessageQueue.h"
#include "engine/PrefsStore.h"
#include "sdk/SimulatedChannel.h"

namespace {

// One size serves both the overlay layout and the game screen, so a point computed from the layout
// means the same in each.
constexpr int kW = 540, kH = 960;

eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A press on the consent step's buttons, the way the window host hands it on.
void Press(SimulatedChannel& channel, bool second) {
    // Overlay and layout are built at the moment of the press, so the same helper hits whichever
    // step is showing: the first button accepts on the consent step but closes on the notice after
    // a refusal.
    const eng::gl::HostOverlay o = app::OverlayFor(&channel);
    const eng::gl::OverlayLayout l = eng::gl::LayoutOverlay(o, kW, kH);
    EXPECT_TRUE(eng::gl::OverlayTakesPress(o, Centre(second ? l.secondButton : l.button), kW, kH));
}

class SdkOverlayTest : public ::testing::Test {
protected:
    // Acceptance is written to the preferences, so each test needs an empty store or it could
    // start with the question already answered.
    void SetUp() override { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }
    void TearDown() override {
        // The queue is emptied before the store is replaced, so nothing left by this test touches
        // the next one's store.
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
        // The stray press was taken, yet the question is still open: taking a press and answering
        // are separate things.
        EXPECT_TRUE(channel.State().consentAsked);

        Press(channel, true);
        EXPECT_TRUE(channel.State().consentDeclined);
        const eng::gl::HostOverlay notice = app::OverlayFor(&channel);
        EXPECT_EQ(notice.title, "无法开始游戏");
        EXPECT_TRUE(notice.secondButtonText.empty());
        Press(channel, false);
        EXPECT_TRUE(channel.CloseRequested());
    }
    // A second channel on the same store is asked afresh, so the refusal was not kept. Had the
    // notice come back, this press would ask to close and the key would not become 1.
    SimulatedChannel again;
    Press(again, false);
    EXPECT_FALSE(again.State().consentAsked);
    EXPECT_FALSE(again.State().consentDeclined);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SimulatedChannel::kConsentKey), 1);
    EXPECT_FALSE(app::OverlayFor(&again).modal);
}

// The consent step from the keyboard: the focus walks the answers and the links, Enter presses.
TEST_F(SdkOverlayTest, TheConsentStepAnswersTheKeyboard) {
    SimulatedChannel channel;
    using eng::gl::OverlayKey;
    const eng::gl::HostOverlay o = app::OverlayFor(&channel);
    EXPECT_EQ(eng::gl::OverlayFocus(o), -1);
    // Two answers and two links make four stops, 0 to 3. Next from 3 wraps to 0 and Previous from
    // 0 wraps to 3; the walk ends on 1, the refusing button, which the Press key below relies on.
    const struct {
        OverlayKey key;
        int focus;
    } steps[] = {{OverlayKey::Next, 0},     {OverlayKey::Next, 1},    {OverlayKey::Next, 2},
                 {OverlayKey::Next, 3},     {OverlayKey::Next, 0},    {OverlayKey::Previous, 3},
                 {OverlayKey::Previous, 2}, {OverlayKey::Previous, 1}};
    for (const auto& s : steps) {
        // Each key goes to a newly built overlay, so the focus must outlive the overlay object.
        EXPECT_TRUE(eng::gl::OverlayTakesKey(app::OverlayFor(&channel), s.key));
        EXPECT_EQ(eng::gl::OverlayFocus(app::OverlayFor(&channel)), s.focus);
    }
    EXPECT_TRUE(eng::gl::OverlayTakesKey(app::OverlayFor(&channel), OverlayKey::Press));
    EXPECT_TRUE(channel.State().consentDeclined) << "Enter on 不同意 refuses";
    // The notice is a new modal: its focus starts afresh.
    EXPECT_EQ(eng::gl::OverlayFocus(app::OverlayFor(&channel)), -1);
    EXPECT_FALSE(eng::gl::OverlayTakesKey(eng::gl::HostOverlay{}, OverlayKey::Next)) << "no modal, no key taken";
}

// From the consent step each document opens in full in the game's own panel, scrolls to its
// end, and its close button comes back to the two answers.
TEST_F(SdkOverlayTest, EachDocumentOpensFromTheConsentStepScrollsAndComesBack) {
    const struct {
        size_t link;
        const char* panel;
        const char* close;
        const std::string& text;
    } cases[] = {{0, "UserAgreementPanel", "CloseButton_UserAgreement", PrivacyPolicyTool::UserAgreementContent},
                 {1, "PrivacyPolicyPanel", "CloseButton_PrivacyPolicy", PrivacyPolicyTool::PrivacyPolicyContent}};
    testsupport::ResetWorld();
    eng::Screen::SetSize(kW, kH);
    testsupport::LoadGame();  // first launch: the login panel is up under the consent step
    eng::Scene& world = eng::Scene::Current();
    world.Tick();
    // One channel serves both rounds, so the second document also proves that reading the first
    // answered nothing.
    SimulatedChannel channel;
    for (const auto& c : cases) {
        const eng::gl::HostOverlay o = app::OverlayFor(&channel);
        ASSERT_TRUE(o.modal);
        ASSERT_EQ(o.links.size(), 2u);
        const eng::gl::OverlayLayout l = eng::gl::LayoutOverlay(o, kW, kH);
        ASSERT_EQ(l.links.size(), 2u);
        EXPECT_TRUE(eng::gl::OverlayTakesPress(o, Centre(l.links[c.link]), kW, kH));
        world.Tick();
        eng::GameObject* panel = world.Find(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        // The overlay steps aside while the question stays pending; a modal left up would cover
        // the panel.
        EXPECT_FALSE(app::OverlayFor(&channel).modal) << "the consent step must let the document be read";
        EXPECT_TRUE(channel.State().consentAsked);

        // The whole text, and the view reaches its end; on top, so presses reach it.
        auto* scroll = panel->GetComponentInChildren<eng::ScrollRect>(false);
        ASSERT_NE(scroll, nullptr);
        ASSERT_TRUE(scroll->text);
        EXPECT_EQ(scroll->text->text, c.text);
        // Equality alone would also pass if both texts were empty.
        EXPECT_GT(c.text.size(), 2000u);
        const auto at = eng::EventSystem::ScreenCenter(scroll->gameObject());
        ASSERT_TRUE(at);
        EXPECT_EQ(eng::EventSystem::HitTest(world, *at), &scroll->gameObject()) << "the text is covered";
        // With nothing to scroll, the offset check below would hold at 0 and prove nothing.
        EXPECT_GT(scroll->maxOffset(), 1000);
        scroll->ScrollTo(scroll->maxOffset());
        world.Tick();
        EXPECT_FLOAT_EQ(scroll->offset(), scroll->maxOffset());

        eng::GameObject* close = world.Find(c.close);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(testsupport::Tap(*close));
        EXPECT_EQ(world.Find(c.panel), nullptr);
        const eng::gl::HostOverlay back = app::OverlayFor(&channel);
        EXPECT_TRUE(back.modal);
        EXPECT_EQ(back.buttonText, "同意");
        EXPECT_EQ(back.secondButtonText, "不同意");
    }
    Press(channel, false);
    EXPECT_FALSE(channel.State().consentAsked);
    EXPECT_EQ(eng::PlayerPrefs::GetInt(SimulatedChannel::kConsentKey), 1);
    testsupport::ResetWorld();
}

}  // namespace
