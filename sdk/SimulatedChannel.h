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
        float interstitialSpacing = 30.0f;  // at most one interstitial per this many seconds
    };

    // What the desktop host draws over the game.
    struct Visible {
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

    void ReciveMessageFromHost(int32_t type, const std::string& msg) override;
    bool CallBoolMethod(const std::string& name) override;

    // The malformed texts AnswersGarbage cycles through.
    static const std::vector<std::string>& GarbageTexts();

private:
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
    bool initReported_ = false;
    bool interstitialEverShown_ = false;
    double lastInterstitialAt_ = 0.0;
    size_t nextGarbage_ = 0;
    std::vector<PendingAnswer> pending_;
};
