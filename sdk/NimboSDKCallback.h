#pragma once
// The receiver of the Android side's answers: a component on "OrbReceive", kept across scene
// loads, that turns each JSON message into a call of a NimboSDKInterface callback slot and keeps
// the two login flags. Messages arrive on the main thread through eng::MessageQueue.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

// Codes of the messages from the Android side.
struct FromAndroid {
    static constexpr int32_t InitSDKSuccessful = 0;
    static constexpr int32_t InitSDKFail = 1;
    static constexpr int32_t LoginSuccess = 2;
    static constexpr int32_t LoginFail = 3;
    static constexpr int32_t Exit = 4;
    static constexpr int32_t onResult = 7;
    static constexpr int32_t LogOut = 9;
    static constexpr int32_t onSwitchAccount = 10;
};

class NimboSDKCallback : public eng::Component {
public:
    NimboSDKCallback();

    bool IsLogin = false;      // the channel login succeeded in this run; never cleared
    bool IsShowLogin = false;  // the game asked for a login at least once; never cleared

    // The receiver, made on "OrbReceive" on first use.
    static NimboSDKCallback* InitCallback();

    // Entry point of the Android side's messages: {"type": code, "msg": text}. A malformed one
    // is an error line and changes nothing.
    void recieveMessageFromAndroid(const std::string& data);
    void Dowork(int Type, const std::string& msg);

    void OnInitSDKSuccessful();
    void OnInitSDKFail();
    void OnLoginSuccess();  // sets IsLogin once a login callback has run
    void OnLoginFail();
    void OnLoginOut();
    void OnSwitchAccount();
    void OnRewardVideo(const std::string& code);

    void OnDestroy() override;

    // Forgets the receiver; tests reset the scene under it.
    static void ResetForTests();

private:
    static eng::Handle<NimboSDKCallback> _instance;
    static std::mutex _lock;
};
