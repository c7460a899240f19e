#pragma once
// The game's face of the SDK: every flow asks here for a login, banner, interstitial, rewarded
// video or the exit dialog. On top of NimboSDKInterface it adds the game's own policy: menu
// interstitials wait one second of real time, an interstitial is offered when the app comes back
// to the foreground (not right after a rewarded video), videos are only asked for when one is
// there, the Android back key exits, and a login that has not succeeded is asked for again on
// every return to the foreground. Lives on "SDKManager", kept across scene loads.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/IClientEventListener.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class SDKManager : public eng::Component, public IClientEventListener {
public:
    // The manager, made on first use together with the SDK receiver.
    static SDKManager* Instance();

    eng::RoutineId cor = 0;  // the running login retry, if any
    bool IsAdOpen = true;    // rewarded-video offers enabled
    float timer = 0;         // real seconds since the pending interstitial was asked for
    bool IsShow = false;     // an interstitial is pending
    float offsetRealTime = 0;
    float lastRealTime = 0;
    // The game's own pacing, asked whenever an interstitial would come (none set: it comes). Wait
    // keeps the request and restarts its one-second delay; Drop forgets it.
    enum class Pacing { Show, Wait, Drop };
    static void SetPacing(std::function<Pacing()> decide, std::function<void()> shown);

    void Login();  // only a log line once the login succeeded
    void Exit();
    void ShowBanner(const std::string& msg);
    void HidenBanner();
    void ShowInters();   // after one second of real time, if the SDK allows one then
    void ShowInters2();  // now, if the SDK allows one
    // Only when a video is there; announces ReturnGame first so the resume after the video
    // shows no interstitial.
    void ShowReward();
    void ShowSplash();  // an interstitial instead when a splash was shown less than 10 s ago
    void QueryGameDate(const std::string& url);
    bool IsVideoFlag();
    bool IsInterFlag();

    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Forgets the manager; tests reset the scene under it.
    static void ResetForTests();

private:
    eng::Routine RetryLogin();
    static Pacing Paced();
    void ShowIntersNow();

    static eng::Handle<SDKManager> _instance;
    bool listening_ = false;
};
