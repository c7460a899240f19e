/*
 * Turns the simulated channel's current state into a fresh overlay description on each call,
 * keeping none of its own state beyond a cached consent summary. At most one modal step is
 * described at a time, the first that applies in the order of the branches, and its buttons call
 * back into the channel.
 */
#include "app/SdkOverlay.h"

#include <cmath>
#include <string>

#include "core/ClientEventManager.h"
#include "engine/Scene.h"
#include "sdk/SimulatedChannel.h"
#include "ui/PolicyPanels.h"

namespace app {

eng::gl::HostOverlay OverlayFor(SimulatedChannel* channel) {
    eng::gl::HostOverlay o;
    if (!channel) return o;
    const SimulatedChannel::Visible& v = channel->State();
    // Set before the modal branches, so the banner can show beside any of them. The button
    // callbacks below keep the raw channel pointer, so the channel must outlive the overlay.
    o.banner = v.bannerShown;
    o.bannerText = "广告横幅（模拟）";
    using Texts = SimulatedChannel::ConsentTexts;
    // A document opened from the consent step is the game's own panel: the step steps aside until
    // its close button comes back to it.
    const bool reading = v.consentAsked && eng::Scene::Current().FindObjectOfType<PolicyTextPanel>();
    if (v.consentAsked && !reading) {
        static const std::string summary = SimulatedChannel::ConsentSummary();
        o.modal = true;
        o.title = Texts::title;
        o.detail = std::string(Texts::lead) + "\n" + summary;
        o.buttonText = Texts::agree;
        o.onButton = [channel] { channel->Agree(); };
        o.secondButtonText = Texts::decline;
        o.onSecondButton = [channel] { channel->Decline(); };
        // The returned callback holds its own copy of type, so it stays valid after this function
        // returns.
        auto open = [](ClientEventType type) {
            return [type] { ClientEventManager::Instance()->DispatchClientEvent(type, {}); };
        };
        o.links = {{Texts::readAgreement, open(ClientEventType::OpenUserAgreementPanel)},
                   {Texts::readPolicy, open(ClientEventType::OpenPrivacyPolicyPanel)}};
    } else if (reading) {
        // Stops here with the banner alone, so no later step can cover the open document.
        return o;
    } else if (v.consentDeclined) {
        o.modal = true;
        o.title = Texts::declinedTitle;
        o.detail = Texts::declinedText;
        o.buttonText = Texts::close;
        o.onButton = [channel] { channel->CloseNow(); };
    } else if (v.videoPlaying) {
        o.modal = true;
        o.title = "激励视频（模拟）";
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time is used up; a
        // negative remainder also reads 0.
        const int left = static_cast<int>(std::ceil(std::fmax(v.videoSecondsLeft, 0.0f)));
        o.detail = "还剩 " + std::to_string(left) + " 秒，看完可得奖励";
        o.buttonText = "跳过";
        o.onButton = [channel] { channel->SkipVideo(); };
    } else if (v.interstitialShowing) {
        o.modal = true;
        o.title = "插屏广告（模拟）";
        o.detail = "这里会显示一则全屏广告";
        o.buttonText = "关闭";
        o.onButton = [channel] { channel->CloseInterstitial(); };
    }
    return o;
}

}  // namespace app
