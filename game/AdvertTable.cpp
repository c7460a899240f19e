/*
 * Turns game moments into banner and interstitial calls by looking them up in a constant table.
 * Follow ties a flow's changes to those moments and counts ended runs, Video starts a rewarded
 * video and notes when it ends, and InstallPacing gives the SDK manager two functions: one judges
 * a request from the game's current state, the other notes an interstitial shown. Runs, videos and
 * shown interstitials thus feed the AdvertPacing record that the judging function consults.
 */
#include "game/AdvertTable.h"

#include "engine/Time.h"
#include "game/AdvertPacing.h"
#include "game/GameFlow.h"
#include "game/GameManager.h"
#include "game/MenuQueue.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "ui/TextPrompt.h"

namespace adverts {

namespace {

struct Row {
    Moment moment;
    bool hideBanner;     // HidenBanner first
    const char* banner;  // then ShowBanner with this, unless null
    bool interstitial;   // then ShowInters (delayed by the manager)
};

constexpr Row kTable[] = {
    {Moment::Launch, false, "0", false},      {Moment::Play, true, "0", false},
    {Moment::Crash, false, "0", true},        {Moment::Collect, true, "1", true},
    {Moment::VideoCollect, true, "1", false}, {Moment::MenuTab, false, "1", true},
    {Moment::LoginDone, true, "1", false},
};

double Now() { return eng::Time::realtimeSinceStartup(); }

}  // namespace

void At(Moment moment) {
    for (const Row& row : kTable) {
        if (row.moment != moment) continue;
        SDKManager* sdk = SDKManager::Instance();
        if (row.hideBanner) sdk->HidenBanner();
        if (row.banner) sdk->ShowBanner(row.banner);
        if (row.interstitial) sdk->ShowInters();
    }
}

void Follow(GameFlow& flow) {
    flow.OnEnter([](const GameFlow::Change& c) {
        // Counted before At runs, so a first run lost on an obstacle already counts when its own
        // Crash request is judged. Finish and Fall ask for nothing below, but a win or loss
        // through them still counts here.
        if (c.move == GameFlow::Move::Win || c.move == GameFlow::Move::Lose) AdvertPacing::RunEnded();
        switch (c.cause) {
            case GameFlow::Cause::Player:
                At(Moment::Play);
                break;
            case GameFlow::Cause::Obstacle:
                At(Moment::Crash);
                break;
            case GameFlow::Cause::Collect:
                At(Moment::Collect);
                break;
            case GameFlow::Cause::VideoCollect:
                At(Moment::VideoCollect);
                break;
            case GameFlow::Cause::Finish:
            case GameFlow::Cause::Fall:
                break;
        }
    });
}

void Video(std::function<void(const std::string&)> ended) {
    // Set before ShowReward so that the result finds this handler. The end time is noted whatever
    // the code says, so an unfinished video also starts the spacing.
    NimboSDKInterface::Instance().OnRewardVideo = [ended = std::move(ended)](const std::string& code) {
        AdvertPacing::VideoEnded(Now());
        if (ended) ended(code);
    };
    SDKManager::Instance()->ShowReward();
}

void InstallPacing() {
    SDKManager::SetPacing(
        [] {
            // Without a GameManager no run counts as playing, and only the other two panel sources
            // are asked.
            const GameManager* gm = GameManager::_gameManager;
            AdvertPacing::Facts f;
            f.now = Now();
            f.playing = gm && gm->gameState == GameState::Playing;
            f.panelUp = MenuQueue::HostPanelUp() || (gm && gm->flow.panels.AnyUp()) ||
                        (TextPrompt::Instance && TextPrompt::Instance->NoticeUp());
            switch (AdvertPacing::Decide(f)) {
                case AdvertPacing::Verdict::Show:
                    return SDKManager::Pacing::Show;
                case AdvertPacing::Verdict::Wait:
                    return SDKManager::Pacing::Wait;
                case AdvertPacing::Verdict::Drop:
                    break;
            }
            return SDKManager::Pacing::Drop;
        },
        [] { AdvertPacing::Shown(Now()); });
}

}  // namespace adverts
