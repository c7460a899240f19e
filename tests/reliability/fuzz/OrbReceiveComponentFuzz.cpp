// The Android side's messages delivered as it delivers them: through the message queue to the
// receiver on "OrbReceive" in a loaded game scene, with every callback slot taken. The input is
// the messages, separated by NUL bytes, one frame each. Delivery must never let an exception out.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Scene.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

namespace {

// Slots the scene leaves free get callbacks that do what game code does from a callback: ask for
// more from the Android side, replace their own slot, reload the scene.
void TakeFreeSlots() {
    auto& sdk = NimboSDKInterface::Instance();
    if (!sdk.OnLoginOut)
        sdk.OnLoginOut = [] {
            eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", R"({"type":2,"msg":""})");
        };
    if (!sdk.OnSwitchAccount) sdk.OnSwitchAccount = [] { eng::Scene::Current().ReloadActiveScene(); };
    if (!sdk.OnLoginFail) sdk.OnLoginFail = [] { NimboSDKInterface::Instance().OnLoginFail = nullptr; };
    if (!sdk.OnRewardVideo) sdk.OnRewardVideo = [](const std::string& code) { eng::Log::Debug("reward " + code); };
    if (!sdk.OnInitSDKSuccessful) sdk.OnInitSDKSuccessful = [] { NimboSDKInterface::Instance().Login(); };
    if (!sdk.OnInitSDKFail) sdk.OnInitSDKFail = [] {};
    if (!sdk.OnLoginSuccess) sdk.OnLoginSuccess = [] {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzworld::Assets("orb_receive_component");
    static const auto capture = [] {
        auto sink = std::make_shared<eng::CaptureSink>();
        eng::Log::AddSink(sink);
        return sink;
    }();
    capture->Clear();

    testsupport::ResetWorld();
    testsupport::LoadGame();
    NimboSDKCallback::InitCallback();
    auto& world = eng::Scene::Current();
    world.Tick();
    TakeFreeSlots();

    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int frame = 0; !input.empty() && frame < 64; ++frame) {
        eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", std::string(fuzzworld::NextPiece(input)));
        world.Tick();
    }
    world.RunFrames(2);
    if (capture->Contains("recieveMessageFromAndroid of OrbReceive failed")) __builtin_trap();
    if (eng::MessageQueue::Pending() > 1) __builtin_trap();  // at most the one a callback just posted
    eng::MessageQueue::Drain();
    return 0;
}
