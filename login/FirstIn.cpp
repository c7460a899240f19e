/*
 * Connects the SDK's result callbacks, then requests a login unless the shared receiver already
 * records one from the success callback.
 */
#include "login/FirstIn.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "ui/PrivacyPolicyTool.h"

void FirstIn::Awake() {
    // The slots outlive every scene; these callbacks hold nothing of this component.
    auto& sdk = NimboSDKInterface::Instance();
    // Assigned before Login below, so a result reported during that call already finds its
    // handler.
    sdk.OnLoginSuccess = [] {
        eng::Log::Debug("登录成功,进入游戏...");
        NimboSDKCallback::InitCallback()->IsLogin = true;
    };
    sdk.OnLoginFail = [] { eng::Log::Error("登录失败！"); };
    sdk.OnInitSDKSuccessful = [] { eng::Log::Debug("初始化成功，登录游戏"); };
    sdk.OnInitSDKFail = [] { eng::Log::Debug("SDK初始化失败！"); };

    auto* receiver = NimboSDKCallback::InitCallback();
    // The failure callback only logs and leaves IsLogin alone, so a later Awake can ask again.
    if (!receiver->IsLogin) {
        SDKManager::Instance()->Login();
        receiver->IsShowLogin = true;
        gameObject().scene().DontDestroyOnLoad(gameObject());
    }
    PrivacyPolicyTool::LoadUserAgreement();
}
