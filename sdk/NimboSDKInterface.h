#pragma once
// The game's one door to the channel SDK: operations go out to the Android side, results come
// back through the callback slots, which the receiver of "OrbReceive" fires on the main thread.
// Main thread only; the first Instance() must not happen on another thread.
#include <functional>
#include <memory>
#include <string>

class AndroidActivity;

class NimboSDKInterface {
public:
    using RewardVideo = std::function<void(const std::string& code)>;
    using InitSDKSuccessful = std::function<void()>;
    using InitSDKFail = std::function<void()>;
    using LoginSuccess = std::function<void()>;
    using LoginFail = std::function<void()>;
    using LoginOut = std::function<void()>;
    using SwitchAccount = std::function<void()>;

    virtual ~NimboSDKInterface() = default;
    NimboSDKInterface(const NimboSDKInterface&) = delete;
    NimboSDKInterface& operator=(const NimboSDKInterface&) = delete;

    // A slot holds at most one callback; assigning replaces it.
    RewardVideo OnRewardVideo;  // "1" when the reward was earned
    InitSDKSuccessful OnInitSDKSuccessful;
    InitSDKFail OnInitSDKFail;
    LoginSuccess OnLoginSuccess;
    LoginFail OnLoginFail;
    LoginOut OnLoginOut;
    SwitchAccount OnSwitchAccount;

    virtual void Login() = 0;
    virtual void ShowBanner(const std::string& msg) = 0;  // msg goes through unchanged
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual void ShowInters() = 0;
    virtual void ShowReward() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(const std::string& Url) = 0;
    virtual void Openforum() = 0;
    virtual bool getBigNativeFlag() = 0;
    virtual bool getIntersFlag() = 0;
    virtual bool getVideoFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual void OpenMoreGame() = 0;
    virtual bool isSupportExit() = 0;

    // The one implementation, built on first use and kept for the life of the process.
    // Without a selection: the bridge on the installed activity, else the default with an error line.
    static NimboSDKInterface& Instance();
    // Selections the executable makes before the first Instance(); later ones are refused.
    static void UseDefault();
    static void UseAndroid(AndroidActivity& activity);  // the activity must outlive the SDK
    // Drops the instance, the selection and the installed activity so a test starts fresh.
    static void ResetForTests();

protected:
    NimboSDKInterface() = default;

private:
    static std::unique_ptr<NimboSDKInterface> _instance;
};
