#include "sdk/SimulatedChannel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "sdk/SendAndroid.h"

namespace {

// Codes of the Android side's answers.
constexpr int32_t kInitSDKSuccessful = 0;
constexpr int32_t kLoginSuccess = 2;
constexpr int32_t kRewardResult = 7;

}  // namespace

SimulatedChannel::SimulatedChannel(Mode mode) : SimulatedChannel(mode, Pacing{}) {}

SimulatedChannel::SimulatedChannel(Mode mode, Pacing pacing) : mode_(mode), pacing_(pacing) {}

const std::vector<std::string>& SimulatedChannel::GarbageTexts() {
    static const std::vector<std::string> texts = {
        "this is not json",
        R"([7,"1"])",
        R"({"msg":"1"})",
        R"({"type":2})",
        R"({"type":4294967298,"msg":""})",
        R"({"type":"abc","msg":""})",
    };
    return texts;
}

void SimulatedChannel::Tick(float realSeconds) {
    // A host clock that stalls or jumps back must not run the channel backwards.
    if (!std::isfinite(realSeconds) || realSeconds <= 0.0f) return;
    now_ += realSeconds;

    if (!initReported_ && now_ >= pacing_.initDelay) {
        initReported_ = true;
        Answer(kInitSDKSuccessful, "");
    }
    if (visible_.videoPlaying) {
        visible_.videoSecondsLeft = std::max(0.0f, visible_.videoSecondsLeft - realSeconds);
        if (visible_.videoSecondsLeft <= 0.0f) FinishVideo("1");
    }
    PostDueAnswers();
}

void SimulatedChannel::SkipVideo() {
    if (visible_.videoPlaying) FinishVideo("0");
}

void SimulatedChannel::CloseInterstitial() { visible_.interstitialShowing = false; }

void SimulatedChannel::ReciveMessageFromHost(int32_t type, const std::string& msg) {
    switch (type) {
    case SendAndroid::Login:
        pending_.push_back({now_ + pacing_.loginDelay, kLoginSuccess, ""});
        break;
    case SendAndroid::ShowRewardedVideo:
        if (visible_.videoPlaying) {
            eng::Log::Debug("SimulatedChannel: a video is already playing");
            break;
        }
        visible_.videoPlaying = true;
        visible_.videoSecondsLeft = pacing_.videoLength;
        break;
    case SendAndroid::ShowInterVideo:
        visible_.interstitialShowing = true;
        interstitialEverShown_ = true;
        lastInterstitialAt_ = now_;
        break;
    case SendAndroid::BannerAD:
        visible_.bannerShown = true;
        visible_.bannerArgument = msg;
        break;
    case SendAndroid::HideBanner:
        visible_.bannerShown = false;
        break;
    default:
        // Splash, exit, forum, native adverts...: nothing to simulate, the log shows they came.
        eng::Log::Debug("SimulatedChannel: code " + std::to_string(type) + " \"" + msg + "\"");
        break;
    }
}

bool SimulatedChannel::CallBoolMethod(const std::string& name) {
    if (name == "getVideoFlag") return !visible_.videoPlaying;
    if (name == "getIntersFlag") {
        if (visible_.interstitialShowing) return false;
        return !interstitialEverShown_ || now_ - lastInterstitialAt_ >= pacing_.interstitialSpacing;
    }
    if (name == "getBigNativeFlag" || name == "isSupportExit") return false;
    eng::Log::Error("SimulatedChannel: no flag method " + name);
    return false;
}

void SimulatedChannel::FinishVideo(std::string_view result) {
    visible_.videoPlaying = false;
    visible_.videoSecondsLeft = 0.0f;
    Answer(kRewardResult, result);
}

void SimulatedChannel::PostDueAnswers() {
    // Answers fall due in the order they were asked for; keep that order.
    const auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                                  [&](const PendingAnswer& a) { return a.dueAt <= now_; });
    std::vector<PendingAnswer> due(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    for (const PendingAnswer& a : due) Answer(a.type, a.msg);
}

void SimulatedChannel::Answer(int32_t type, std::string_view msg) {
    switch (mode_) {
    case Mode::NeverAnswers:
        return;
    case Mode::AnswersGarbage: {
        const auto& texts = GarbageTexts();
        PostText(texts[nextGarbage_]);
        nextGarbage_ = (nextGarbage_ + 1) % texts.size();
        return;
    }
    case Mode::Normal:
    case Mode::AnswersTwice:
        break;
    }
    nlohmann::ordered_json answer;
    answer["type"] = type;
    answer["msg"] = msg;
    std::string text = answer.dump();
    if (mode_ == Mode::AnswersTwice) PostText(text);
    PostText(std::move(text));
}

void SimulatedChannel::PostText(std::string text) {
    eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", std::move(text));
}
