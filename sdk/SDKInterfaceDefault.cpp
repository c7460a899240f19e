/*
 * A backend without any platform behind it: commands become debug log lines and return at once,
 * and the flags are constants. It keeps no state and sends nothing back, so a login or rewarded
 * video requested here produces no result message.
 */
#include "sdk/SDKInterfaceDefault.h"

#include "engine/Log.h"

void SDKInterfaceDefault::Login() { eng::Log::Debug("登录"); }
void SDKInterfaceDefault::ShowBanner(const std::string& msg) { eng::Log::Debug("显示Banner:" + msg); }
void SDKInterfaceDefault::HideBanner() { eng::Log::Debug("HideBanner"); }
void SDKInterfaceDefault::ShowSplash() { eng::Log::Debug("显示闪屏"); }
void SDKInterfaceDefault::ShowInters() { eng::Log::Debug("显示插屏视频"); }
void SDKInterfaceDefault::ShowReward() { eng::Log::Debug("显示激励视频"); }
void SDKInterfaceDefault::Exit() { eng::Log::Debug("退出"); }
void SDKInterfaceDefault::queryGameData(const std::string& Url) { eng::Log::Debug("查询游戏数据：" + Url); }
void SDKInterfaceDefault::Openforum() { eng::Log::Debug("打开论坛"); }
// The flags do not react to the commands: after ShowInters or ShowReward they still read true, so
// the checks SDKManager makes before an advert pass every time.
bool SDKInterfaceDefault::getBigNativeFlag() { return true; }
bool SDKInterfaceDefault::getIntersFlag() { return true; }
bool SDKInterfaceDefault::getVideoFlag() { return true; }
void SDKInterfaceDefault::showBigNative() { eng::Log::Debug("showBigNative"); }
void SDKInterfaceDefault::hideBigNative() { eng::Log::Debug("hideBigNative"); }
void SDKInterfaceDefault::checkBigNative() { eng::Log::Debug("checkBigNative"); }
void SDKInterfaceDefault::OpenMoreGame() { eng::Log::Debug("打开更多游戏"); }
bool SDKInterfaceDefault::isSupportExit() { return true; }
