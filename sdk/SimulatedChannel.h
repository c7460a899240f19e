#pragma once
// The Android side as the desktop plays it: answers the game's SDK calls the way the channel SDK
// would, after believable delays, as JSON messages to "OrbReceive". The host advances it with
// Tick() in real time and draws what State() shows (banner, interstitial, video).
//
// Pacing of the flags:
//   getVideoFlag      true unless a video is playing;
//   getIntersFlag     true unless an interstitial is showing or one was shown less than
//                     Pacing::interstitialSpacing seconds (real time) ago;
//   getBigNativeFlag  false: there is no large native advert on the desktop;
//   isSupportExit     false: the desktop has no exit dialog of its own.
// Any other flag name logs an error and reads false, as a missing Java method would.
//
// Consent: as on the device, the channel SDK starts only once the player has agreed to the user
// agreement and the privacy policy. Until then the game's calls are held (and replayed on
// agreement) and every flag reads false. An agreement is kept in the preference store under
// kConsentKey, so later launches start at once; a refusal shows a short notice, then
// CloseRequested() tells the host to close the game, and the next launch asks again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/AndroidActivity.h"

class SimulatedChannel : public AndroidActivity {
public:
    // Fault modes for reliability runs.
    enum class Mode {
        Normal,
        NeverAnswers,    // posts nothing at all
        AnswersTwice,    // every answer arrives twice
        AnswersGarbage,  // every answer is replaced by the next malformed text of GarbageTexts()
    };

    struct Pacing {
        float initDelay = 0.5f;             // the SDK reports itself ready this long after start
        float loginDelay = 1.0f;            // the login dialog "succeeds" after this long
        float videoLength = 5.0f;           // a rewarded video plays this long
        float interstitialSpacing = 60.0f;  // at most one interstitial per this many seconds
        float declinedNotice = 3.0f;        // the notice after a refusal shows this long
    };

    static constexpr const char* kConsentKey = "channel_consent";

    // The texts of the consent step, the same words the device's dialog uses.
    struct ConsentTexts {
        static constexpr const char* title = "用户协议与隐私政策";
        static constexpr const char* lead = "欢迎来到贴地飞球！请阅读并同意《用户协议》和《隐私政策》后开始游戏。";
        static constexpr const char* agree = "同意";
        static constexpr const char* decline = "不同意";
        static constexpr const char* readAgreement = "阅读《用户协议》";
        static constexpr const char* readPolicy = "阅读《隐私政策》";
        static constexpr const char* declinedTitle = "无法开始游戏";
        static constexpr const char* declinedText = "不同意《用户协议》和《隐私政策》将无法进行游戏，游戏即将关闭。";
        static constexpr const char* close = "退出";
    };
    // The titles of the publisher's two texts and the publisher, read from the resources.
    static std::string ConsentSummary();

    // What the desktop host draws over the game.
    struct Visible {
        bool consentAsked = false;     // the consent step is on screen
        bool consentDeclined = false;  // the notice after a refusal is on screen
        bool bannerShown = false;
        std::string bannerArgument;
        bool interstitialShowing = false;
        bool videoPlaying = false;
        float videoSecondsLeft = 0.0f;
    };

    explicit SimulatedChannel(Mode mode = Mode::Normal);
    SimulatedChannel(Mode mode, Pacing pacing);

    // Advances the channel by this much real time; answers that fall due are posted.
    void Tick(float realSeconds);
    // The player closes the video early: no reward, answered at once.
    void SkipVideo();
    // The player closes the interstitial.
    void CloseInterstitial();
    const Visible& State() const { return visible_; }
    // An interstitial or a video covers the game, as their own activity does on a phone.
    bool Covering() const { return visible_.interstitialShowing || visible_.videoPlaying; }

    // The player's answer to the consent step; ignored when it is not asked.
    void Agree();
    void Decline();
    // The player closes the notice after a refusal (it also closes by itself).
    void CloseNow();
    bool CloseRequested() const { return closeRequested_; }

    void ReciveMessageFromHost(int32_t type, const std::string& msg) override;
    bool CallBoolMethod(const std::string& name) override;

    // The malformed texts AnswersGarbage cycles through.
    static const std::vector<std::string>& GarbageTexts();

private:
    struct HeldCall {
        int32_t type;
        std::string msg;
    };
    struct PendingAnswer {
        double dueAt;
        int32_t type;
        std::string msg;
    };

    void Answer(int32_t type, std::string_view msg);
    void PostText(std::string text);
    void PostDueAnswers();
    void FinishVideo(std::string_view result);

    Mode mode_;
    Pacing pacing_;
    Visible visible_;
    double now_ = 0.0;
    double startedAt_ = 0.0;  // when the SDK started: at once, or at the agreement
    bool started_ = false;
    double closeAt_ = 0.0;
    bool closeRequested_ = false;
    std::vector<HeldCall> held_;
    bool initReported_ = false;
    bool interstitialEverShown_ = false;
    double lastInterstitialAt_ = 0.0;
    size_t nextGarbage_ = 0;
    std::vector<PendingAnswer> pending_;
};
