/*
 * Puts the game's advert and login policy in front of the channel SDK. Splash requests that come
 * too soon and returns to the foreground both end in ShowInters2, which asks the pacing hook
 * whether to show, wait or drop. A waiting request is only a flag and a timer, which Update
 * advances until the delay has passed. The receiver's login flags decide whether a resume retries
 * the login or offers an interstitial, and TimerTool holds the splash and resume state outside the
 * manager.
 */
#include "sdk/SDKManager.h"

#include "core/ClientEventManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/TimerTool.h"

eng::Handle<SDKManager> SDKManager::_instance;

namespace {

constexpr float kIntersDelay = 1.0f;      // real seconds before a menu interstitial
constexpr float kLoginRetryDelay = 2.5f;  // game seconds after a resume
constexpr int kSplashSpacing = 10;        // seconds between splash adverts

NimboSDKInterface& Sdk() { return NimboSDKInterface::Instance(); }

}  // namespace

SDKManager* SDKManager::Instance() {
    SDKManager* current = _instance.get();
    if (current && !current->destroyed()) return current;
    eng::Scene& scene = eng::Scene::Current();
    eng::GameObject& object = scene.CreateObject("SDKManager");
    current = &object.AddComponent<SDKManager>();
    // Stored before the receiver is made, so a call to Instance from then on finds this manager
    // instead of making a second one.
    _instance = current->handle<SDKManager>();
    NimboSDKCallback::InitCallback();
    scene.DontDestroyOnLoad(object);
    return current;
}

void SDKManager::Login() {
    if (NimboSDKCallback::InitCallback()->IsLogin) {
        eng::Log::Debug("玩家已经登录");
        return;
    }
    Sdk().Login();
}

void SDKManager::Exit() { Sdk().Exit(); }

void SDKManager::ShowBanner(const std::string& msg) { Sdk().ShowBanner(msg); }

void SDKManager::HidenBanner() { Sdk().HideBanner(); }

// A repeated request does not queue another advert but restarts the delay: asked at 0 s and again
// at 0.6 s, it comes due at about 1.6 s.
void SDKManager::ShowInters() {
    timer = 0;
    IsShow = true;
}

namespace {

struct PacingHooks {
    std::function<SDKManager::Pacing()> decide;
    std::function<void()> shown;
};

// The hooks live outside the component, so pacing can be set before the manager exists and
// survives its replacement.
PacingHooks& Hooks() {
    static PacingHooks hooks;
    return hooks;
}

}  // namespace

void SDKManager::SetPacing(std::function<Pacing()> decide, std::function<void()> shown) {
    Hooks() = {std::move(decide), std::move(shown)};
}

SDKManager::Pacing SDKManager::Paced() { return Hooks().decide ? Hooks().decide() : Pacing::Show; }

// When the flag says no, the request is lost and the shown hook does not run, so pacing counts
// only requests that were passed on to the SDK.
void SDKManager::ShowIntersNow() {
    if (!IsInterFlag()) return;
    Sdk().ShowInters();
    if (Hooks().shown) Hooks().shown();
}

void SDKManager::ShowInters2() {
    switch (Paced()) {
        case Pacing::Show:
            ShowIntersNow();
            break;
        case Pacing::Wait:
            ShowInters();
            break;
        case Pacing::Drop:
            eng::Log::Debug("interstitial: not now");
            break;
    }
}

void SDKManager::ShowReward() {
    if (!Sdk().getVideoFlag()) return;
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::ReturnGame, {});
    Sdk().ShowReward();
}

void SDKManager::ShowSplash() {
    if (TimerTool::IsHaveShowSplash) {
        if (TimerTool::GetSpawn() < kSplashSpacing) {
            ShowInters2();
            // Leaves before SetLastDateTime, so the spacing still counts from the last splash:
            // after one at 0 s, a call at 6 s gives an interstitial and a call at 11 s a splash.
            return;
        }
        Sdk().ShowSplash();
    } else {
        Sdk().ShowSplash();
        TimerTool::IsHaveShowSplash = true;
    }
    TimerTool::SetLastDateTime();
}

void SDKManager::QueryGameDate(const std::string& url) { Sdk().queryGameData(url); }

bool SDKManager::IsVideoFlag() { return Sdk().getVideoFlag(); }

bool SDKManager::IsInterFlag() { return Sdk().getIntersFlag(); }

void SDKManager::OnClientEventHandler(ClientEventType type, const std::vector<std::any>& /*param*/) {
    // ShowReward reaches this through the event; the next resume then finds the flag false, skips
    // its interstitial and sets the flag again.
    if (type == ClientEventType::ReturnGame) TimerTool::IsFirstShowInters = false;
}

// The real clock counts from the manager's making: a request made before its first frame waits
// its second from there, not from the start of the process, however long the start-up took.
void SDKManager::Awake() { lastRealTime = static_cast<float>(eng::Time::realtimeSinceStartup()); }

void SDKManager::Start() {
    ClientEventManager::Instance()->RegisterClientEventListener(ClientEventType::ReturnGame, this);
    listening_ = true;
}

void SDKManager::Update() {
    // Both keys in one frame ask twice; the Android side copes.
    if (eng::Platform::IsAndroid() && eng::Input::GetKeyDown(eng::KeyCode::Escape)) Exit();
    if (eng::Platform::IsAndroid() && eng::Input::GetKeyDown(eng::KeyCode::Home)) Exit();

    // The clock advances even with nothing pending. If it stood still, the first frame of a new
    // request would add all the idle time and use up the delay at once.
    const auto now = static_cast<float>(eng::Time::realtimeSinceStartup());
    offsetRealTime = now - lastRealTime;
    lastRealTime = now;

    if (!IsShow) return;
    if (Paced() == Pacing::Wait) {
        timer = 0;
        return;
    }
    // With frames of 0.4 s the timer reads 0.4, 0.8, then 1.2, so the third frame shows the
    // advert.
    timer += offsetRealTime;
    if (timer < kIntersDelay) return;
    IsShow = false;
    timer = 0;
    // Pacing is asked a second time in this frame, so the decide hook must cope with repeated
    // calls. The pending flag is already cleared, so any answer but Show ends the request.
    if (Paced() == Pacing::Show)
        ShowIntersNow();
    else
        eng::Log::Debug("interstitial: not now");
}

void SDKManager::OnApplicationPause(bool paused) {
    if (paused) return;
    NimboSDKCallback* receiver = NimboSDKCallback::InitCallback();
    if (!receiver->IsLogin && receiver->IsShowLogin) {
        // Another resume during the wait replaces the running retry, so quick switching leads to
        // one login, 2.5 s after the last return.
        if (cor != 0) StopCoroutine(cor);
        cor = StartCoroutine(RetryLogin());
        return;
    }
    if (TimerTool::IsFirstShowInters)
        ShowInters2();
    else
        TimerTool::IsFirstShowInters = true;
}

eng::Routine SDKManager::RetryLogin() {
    co_await eng::WaitForSeconds{kLoginRetryDelay};
    // Login state is read afresh, since a login may have succeeded during the wait.
    NimboSDKCallback* receiver = NimboSDKCallback::InitCallback();
    if (!receiver->IsLogin && receiver->IsShowLogin) {
        SDKManager::Instance()->Login();
        receiver->IsShowLogin = true;
    }
    // Marks the retry as finished, so a later resume does not try to stop a routine that has
    // ended.
    cor = 0;
}

void SDKManager::OnDestroy() {
    if (listening_) ClientEventManager::Instance()->UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
    listening_ = false;
    // Clears the handle only if it still points here; a newer manager made by Instance keeps its
    // own.
    if (_instance.get() == this) _instance = {};
}

void SDKManager::ResetForTests() {
    _instance = {};
    Hooks() = {};
}
