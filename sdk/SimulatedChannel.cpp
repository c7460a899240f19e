/*
 * Plays the channel SDK on a clock that moves only in Tick. Calls from the game either change the
 * visible state at once or, for a login, queue an answer with a due time; Tick then posts the
 * start report, the video result and the due answers. All calls pass the consent gate first:
 * before agreement they are held, after a refusal dropped. Answers go through Answer, where the
 * fault mode decides what is really posted, so the visible state behaves the same in every mode.
 */
#include "sdk/SimulatedChannel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "sdk/SendAndroid.h"

namespace {

// Codes of the Android side's answers.
constexpr int32_t kInitSDKSuccessful = 0;
constexpr int32_t kLoginSuccess = 2;
constexpr int32_t kRewardResult = 7;

}  // namespace

SimulatedChannel::SimulatedChannel(Mode mode) : SimulatedChannel(mode, Pacing{}) {}

SimulatedChannel::SimulatedChannel(Mode mode, Pacing pacing) : mode_(mode), pacing_(pacing) {
    // With a stored agreement the channel starts at clock zero, where startedAt_ already stands,
    // so the start report is due after initDelay.
    started_ = eng::PlayerPrefs::GetInt(kConsentKey, 0) == 1;
    visible_.consentAsked = !started_;
}

std::string SimulatedChannel::ConsentSummary() {
    // Each text opens with its title, then its publisher: the two titles and the publisher once.
    std::string titles, publisher;
    for (const char* name : {"用户协议_Varlo", "隐私政策_Varlo"}) {
        std::string text;
        try {
            text = eng::Resources::LoadText(name);
        } catch (const eng::ResourceError& e) {
            eng::Log::Error(std::string("SimulatedChannel: ") + e.what());
            // A text that cannot be loaded is logged and skipped, so the other one still supplies
            // its title and publisher. With both missing the result is empty.
            continue;
        }
        std::vector<std::string> head;
        // Collects the first two non-empty lines, without a trailing carriage return. For
        // "T\r\n\r\nP\n" the blank line is skipped and head becomes T and P. After the last line,
        // at passes the end of the text and the loop stops.
        for (size_t at = 0; at < text.size() && head.size() < 2;) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) head.push_back(std::move(line));
            at = end + 1;
        }
        if (head.empty()) continue;
        titles += (titles.empty() ? "" : "\n") + head[0];
        // The first text that has a second line supplies the publisher; the other text's second
        // line is ignored.
        if (publisher.empty() && head.size() > 1) publisher = head[1];
    }
    return publisher.empty() ? titles : titles + "\n" + publisher;
}

void SimulatedChannel::Agree() {
    if (!visible_.consentAsked) return;
    visible_.consentAsked = false;
    eng::PlayerPrefs::SetInt(kConsentKey, 1);
    // Must be set before the replay below, or ReciveMessageFromHost would put the calls straight
    // back into held_.
    started_ = true;
    // The start report counts from the agreement: agreed at 12.0 s, with the default delay, it is
    // posted at 12.5 s.
    startedAt_ = now_;
    eng::Log::Debug("SimulatedChannel: the player agreed; the channel SDK starts");
    // Moved to a local list so the replay does not walk a member that the receiving method can
    // also change. The calls run in their original order, and a held login gets its delay from
    // now, not from when the game asked.
    std::vector<HeldCall> held = std::move(held_);
    held_.clear();
    for (const HeldCall& c : held) ReciveMessageFromHost(c.type, c.msg);
}

void SimulatedChannel::Decline() {
    if (!visible_.consentAsked) return;
    visible_.consentAsked = false;
    visible_.consentDeclined = true;
    // Nothing is written to the preference store here. The notice ends through Tick, or earlier
    // through CloseNow.
    closeAt_ = now_ + pacing_.declinedNotice;
    held_.clear();
    eng::Log::Debug(std::string("SimulatedChannel: ") + ConsentTexts::declinedText);
}

void SimulatedChannel::CloseNow() {
    if (visible_.consentDeclined) closeRequested_ = true;
}

const std::vector<std::string>& SimulatedChannel::GarbageTexts() {
    // Each text breaks one expectation: not JSON, an array, no type, no msg, a type beyond 32
    // bits, a type that is a string. 4294967298 is 2^32 + 2, so a reader that cut it to 32 bits
    // would see 2, the login success code.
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
    // Comes before the started_ check because after a refusal the channel is not started, yet the
    // notice must still time out.
    if (visible_.consentDeclined && now_ >= closeAt_) closeRequested_ = true;
    if (!started_) return;

    if (!initReported_ && now_ - startedAt_ >= pacing_.initDelay) {
        initReported_ = true;
        Answer(kInitSDKSuccessful, "");
    }
    if (visible_.videoPlaying) {
        // A long step is clamped: with 5 s left, a step of 6 s leaves 0 and ends the video once
        // with result "1", the full view. SkipVideo sends "0".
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
    if (!started_) {
        if (!visible_.consentDeclined) held_.push_back({type, msg});
        return;
    }
    switch (type) {
        case SendAndroid::Login:
            pending_.push_back({now_ + pacing_.loginDelay, kLoginSuccess, ""});
            break;
        case SendAndroid::ShowRewardedVideo:
            // A second request during playback is ignored: it neither restarts the countdown nor
            // earns another answer.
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
            // The spacing runs from the moment of showing, not closing. Shown at 100 s and closed
            // at 105 s, the flag is true again from 130 s with the default spacing.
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
    // Known names are told apart first, so that a misspelt one still logs its error before the
    // player has agreed.
    const bool known =
        name == "getVideoFlag" || name == "getIntersFlag" || name == "getBigNativeFlag" || name == "isSupportExit";
    if (known && !started_) return false;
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
    // State is cleared before the answer, so a finished video stops covering the game even in the
    // mode that posts nothing.
    visible_.videoPlaying = false;
    visible_.videoSecondsLeft = 0.0f;
    Answer(kRewardResult, result);
}

void SimulatedChannel::PostDueAnswers() {
    // Answers fall due in the order they were asked for; keep that order.
    const auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                                  [&](const PendingAnswer& a) { return a.dueAt <= now_; });
    // Due answers are moved out and erased from the queue before any is posted, so each is
    // answered once.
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
            // Start, login and reward answers all draw from the same cycle; after the sixth text
            // the index returns to 0.
            PostText(texts[nextGarbage_]);
            nextGarbage_ = (nextGarbage_ + 1) % texts.size();
            return;
        }
        case Mode::Normal:
        case Mode::AnswersTwice:
            break;
    }
    // The ordered type keeps insertion order, so a full reward reads {"type":7,"msg":"1"}.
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
