#pragma once
// The SDK for builds without an Android side: every call only writes a debug line, every flag
// says yes so the advert flows can be walked through on the desktop.
#include "sdk/NimboSDKInterface.h"

class SDKInterfaceDefault : public NimboSDKInterface {
public:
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
};
