/*
 * Routes messages from Android to the game's callbacks. The text reaches
 * recieveMessageFromAndroid, is parsed, and Dowork picks a handler by its code; the handler fires
 * the matching slot of the SDK object. InitCallback finds or creates the receiver and remembers it
 * in _instance, and _lock is held wherever that handle is read or written. Callbacks run
 * synchronously, before Dowork returns.
 */
#include "sdk/NimboSDKCallback.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "sdk/AndroidMessage.h"
#include "sdk/NimboSDKInterface.h"

eng::Handle<NimboSDKCallback> NimboSDKCallback::_instance;
std::mutex NimboSDKCallback::_lock;

namespace {

constexpr const char* kObjectName = "OrbReceive";

// Calls a copy: a callback may assign its own slot while it runs.
template <class F, class... Args>
bool Fire(const F& slot, Args&&... args) {
    // An empty slot is no error; false tells the caller that nobody was listening.
    if (!slot) return false;
    const F callback = slot;
    callback(std::forward<Args>(args)...);
    return true;
}

}  // namespace

NimboSDKCallback::NimboSDKCallback() {
    // Registered at construction so no message can arrive before the receiver listens.
    RegisterMessage("recieveMessageFromAndroid", [this](const std::string& data) { recieveMessageFromAndroid(data); });
}

NimboSDKCallback* NimboSDKCallback::InitCallback() {
    // Held through both search and creation, so two callers cannot each make a receiver.
    // std::mutex is not recursive: nothing that runs under it, such as this component's
    // constructor, may call InitCallback.
    const std::lock_guard<std::mutex> guard(_lock);
    NimboSDKCallback* current = _instance.get();
    // A handle that still leads to a destroyed component counts as no receiver, and the search
    // starts again.
    if (!current || current->destroyed()) {
        eng::Scene& scene = eng::Scene::Current();
        if (eng::GameObject* existing = scene.Find(kObjectName)) {
            // An "OrbReceive" without the receiver gets one rather than leaving callers a null.
            current = existing->GetComponent<NimboSDKCallback>();
            if (!current) current = &existing->AddComponent<NimboSDKCallback>();
        } else {
            eng::GameObject& object = scene.CreateObject(kObjectName);
            current = &object.AddComponent<NimboSDKCallback>();
            // Without this mark a new receiver would go away with the scene it was created in.
            scene.DontDestroyOnLoad(object);
        }
        _instance = current->handle<NimboSDKCallback>();
    }
    return current;
}

void NimboSDKCallback::recieveMessageFromAndroid(const std::string& data) {
    std::string error;
    const std::optional<AndroidMessage> message = ParseAndroidMessage(data, &error);
    if (!message) {
        // The reason only: the text may carry account data from the channel.
        eng::Log::Error("NimboSDKCallback: message from Android rejected (" + error + ", " +
                        std::to_string(data.size()) + " bytes)");
        return;
    }
    Dowork(message->type, message->msg);
}

// The code alone selects the handler, and msg is passed on just for onResult: type 7 with msg "1"
// calls OnRewardVideo("1"). Codes without a case, such as 5, end in default like Exit and are
// dropped without a log line.
void NimboSDKCallback::Dowork(int Type, const std::string& msg) {
    switch (Type) {
        case FromAndroid::InitSDKSuccessful:
            eng::Log::Debug(
                "Host InitSDKSuccessful ================================= ORBSDK =============================== "
                "调用成功");
            OnInitSDKSuccessful();
            break;
        case FromAndroid::InitSDKFail:
            eng::Log::Debug(
                "Host InitSDKFail ================================= ORBSDK =============================== 调用失败");
            OnInitSDKFail();
            break;
        case FromAndroid::LoginSuccess:
            eng::Log::Debug(
                "Host LoginSuccess=================================ORBSDK===============================调用成功");
            OnLoginSuccess();
            break;
        case FromAndroid::LoginFail:
            eng::Log::Debug(
                "Host LoginFail====================================ORBSDK===============================调用失败");
            OnLoginFail();
            break;
        case FromAndroid::onResult:
            OnRewardVideo(msg);
            break;
        case FromAndroid::LogOut:
            OnLoginOut();
            break;
        case FromAndroid::onSwitchAccount:
            OnSwitchAccount();
            break;
        case FromAndroid::Exit:
        default:
            break;
    }
}

// The slot is looked up when the message arrives, so a callback assigned after the receiver was
// made is still found. With an empty slot the event is lost; it is not stored for a later
// callback.
void NimboSDKCallback::OnInitSDKSuccessful() { Fire(NimboSDKInterface::Instance().OnInitSDKSuccessful); }

void NimboSDKCallback::OnInitSDKFail() { Fire(NimboSDKInterface::Instance().OnInitSDKFail); }

void NimboSDKCallback::OnLoginSuccess() {
    // The flag is set after the callback returns, so on a first login the callback itself still
    // reads false. With no callback assigned the flag stays as it was.
    if (Fire(NimboSDKInterface::Instance().OnLoginSuccess)) IsLogin = true;
}

void NimboSDKCallback::OnLoginFail() { Fire(NimboSDKInterface::Instance().OnLoginFail); }

void NimboSDKCallback::OnLoginOut() { Fire(NimboSDKInterface::Instance().OnLoginOut); }

void NimboSDKCallback::OnSwitchAccount() { Fire(NimboSDKInterface::Instance().OnSwitchAccount); }

void NimboSDKCallback::OnRewardVideo(const std::string& code) {
    Fire(NimboSDKInterface::Instance().OnRewardVideo, code);
}

void NimboSDKCallback::OnDestroy() {
    const std::lock_guard<std::mutex> guard(_lock);
    // The comparison keeps the end of an older receiver from clearing a handle that already points
    // to a newer one.
    if (_instance.get() == this) _instance = {};
}

// Clears the handle but destroys nothing: if the object is still in the scene, the next
// InitCallback finds it again.
void NimboSDKCallback::ResetForTests() {
    const std::lock_guard<std::mutex> guard(_lock);
    _instance = {};
}
