/*
 * Forwards SDK operations to the Android activity along two paths. Operations without an answer
 * pair a SendAndroid code with a text and go through SendMessageToAndroid; flag queries go by
 * method name and return the activity's answer directly. Exceptions from the activity end here as
 * an error line, so the caller is not told: a message is lost and a query gives false.
 */
#include "sdk/SDKInterfaceAndroid.h"

#include <exception>

#include "engine/Log.h"
#include "sdk/AndroidActivity.h"
#include "sdk/SendAndroid.h"

namespace {

constexpr const char* kMessageMethod = "ReciveMessageFromHost";

void LogFailure(const std::string& method, const char* what) {
    eng::Log::Error("SDK call " + method + " failed: " + what);
}

}  // namespace

// AndroidActivity is abstract, so no copy of it can be kept: the caller's object is used and must
// stay alive as long as this one.
SDKInterfaceAndroid::SDKInterfaceAndroid(AndroidActivity& activity) : jo(activity) {}

void SDKInterfaceAndroid::SDKCall(const std::string& method, int32_t Type, const std::string& msg) {
    // Messages have a single method on the activity; any other name is logged and nothing is sent.
    if (method != kMessageMethod) {
        LogFailure(method, "the activity has no such message method");
        return;
    }
    try {
        jo.ReciveMessageFromHost(Type, msg);
    } catch (const std::exception& e) {
        LogFailure(method, e.what());
    } catch (...) {
        LogFailure(method, "unknown error");
    }
}

// The constraint admits bool alone, so SDKCall<int> does not compile. The body can stay in this
// source file because the queries that use it are below.
template <typename T>
requires std::same_as<T, bool> T SDKInterfaceAndroid::SDKCall(const std::string& method) {
    try {
        return jo.CallBoolMethod(method);
    } catch (const std::exception& e) {
        LogFailure(method, e.what());
    } catch (...) {
        LogFailure(method, "unknown error");
    }
    // Reached only after an exception; the caller cannot tell this from a real false.
    return false;
}

// Passes the one name SDKCall accepts, so its name check cannot fail on this path.
void SDKInterfaceAndroid::SendMessageToAndroid(int32_t Type, const std::string& msg) {
    SDKCall(kMessageMethod, Type, msg);
}

void SDKInterfaceAndroid::Login() { SendMessageToAndroid(SendAndroid::Login, ""); }
// ShowBanner and queryGameData are the two operations that forward text from the caller.
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) { SendMessageToAndroid(SendAndroid::BannerAD, msg); }
void SDKInterfaceAndroid::HideBanner() { SendMessageToAndroid(SendAndroid::HideBanner, ""); }
void SDKInterfaceAndroid::ShowSplash() { SendMessageToAndroid(SendAndroid::ShowSplash, ""); }
void SDKInterfaceAndroid::ShowInters() { SendMessageToAndroid(SendAndroid::ShowInterVideo, ""); }
void SDKInterfaceAndroid::ShowReward() { SendMessageToAndroid(SendAndroid::ShowRewardedVideo, ""); }
void SDKInterfaceAndroid::Exit() { SendMessageToAndroid(SendAndroid::Exit, ""); }
void SDKInterfaceAndroid::queryGameData(const std::string& Url) {
    SendMessageToAndroid(SendAndroid::queryGameData, Url);
}
void SDKInterfaceAndroid::Openforum() { SendMessageToAndroid(SendAndroid::OpenMoment, ""); }
// Nothing is cached: each query asks the activity again, so two calls in a row may differ.
bool SDKInterfaceAndroid::getBigNativeFlag() { return SDKCall<bool>("getBigNativeFlag"); }
bool SDKInterfaceAndroid::getIntersFlag() { return SDKCall<bool>("getIntersFlag"); }
bool SDKInterfaceAndroid::getVideoFlag() { return SDKCall<bool>("getVideoFlag"); }
void SDKInterfaceAndroid::showBigNative() { SendMessageToAndroid(SendAndroid::showBigNative, ""); }
void SDKInterfaceAndroid::hideBigNative() { SendMessageToAndroid(SendAndroid::hideBigNative, ""); }
void SDKInterfaceAndroid::checkBigNative() { SendMessageToAndroid(SendAndroid::checkBigNative, ""); }
void SDKInterfaceAndroid::OpenMoreGame() { SendMessageToAndroid(SendAndroid::OpenMoreGame, ""); }
bool SDKInterfaceAndroid::isSupportExit() { return SDKCall<bool>("isSupportExit"); }
