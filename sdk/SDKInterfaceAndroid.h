#pragma once
// The bridge to the game's Android activity: each operation becomes one message call or one
// flag query on the activity. Nothing the activity does wrong reaches the game: a failed call
// is logged and lost, a failed flag reads false.
#include <concepts>
#include <cstdint>
#include <string>

#include "sdk/NimboSDKInterface.h"

class AndroidActivity;

class SDKInterfaceAndroid : public NimboSDKInterface {
public:
    // The activity is taken once and must outlive the bridge.
    explicit SDKInterfaceAndroid(AndroidActivity& activity);

    void Login() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    void ShowInters() override;
    void ShowReward() override;
    void Exit() override;
    void queryGameData(const std::string& Url) override;
    void Openforum() override;
    bool getBigNativeFlag() override;
    bool getIntersFlag() override;
    bool getVideoFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    void OpenMoreGame() override;
    bool isSupportExit() override;

private:
    // The activity knows one message method, so the arguments are its code and text.
    void SDKCall(const std::string& method, int32_t Type, const std::string& msg);
    template <typename T>
    requires std::same_as<T, bool> T SDKCall(const std::string& method);
    void SendMessageToAndroid(int32_t Type, const std::string& msg);

    AndroidActivity& jo;
};
