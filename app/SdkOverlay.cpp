#include "app/SdkOverlay.h"

#include <cmath>
#include <string>

#include "sdk/SimulatedChannel.h"

namespace app {

eng::gl::HostOverlay OverlayFor(SimulatedChannel* channel) {
    eng::gl::HostOverlay o;
    if (!channel) return o;
    const SimulatedChannel::Visible& v = channel->State();
    o.banner = v.bannerShown;
    o.bannerText = "广告横幅（模拟）";
    using Texts = SimulatedChannel::ConsentTexts;
    if (v.consentAsked) {
        static const std::string summary = SimulatedChannel::ConsentSummary();
        o.modal = true;
        o.title = Texts::title;
        o.detail = std::string(Texts::lead) + "\n" + summary;
        o.buttonText = Texts::agree;
        o.onButton = [channel] { channel->Agree(); };
        o.secondButtonText = Texts::decline;
        o.onSecondButton = [channel] { channel->Decline(); };
    } else if (v.consentDeclined) {
        o.modal = true;
        o.title = Texts::declinedTitle;
        o.detail = Texts::declinedText;
        o.buttonText = Texts::close;
        o.onButton = [channel] { channel->CloseNow(); };
    } else if (v.videoPlaying) {
        o.modal = true;
        o.title = "激励视频（模拟）";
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
