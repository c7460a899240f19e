/*
 * Chooses and builds the one SDK object. UseDefault and UseAndroid just record a choice, the
 * latest replacing earlier ones; the first Instance() acts on it and later calls return the same
 * object. From then on selections are refused with an error line, because the built object would
 * not change.
 */
#include "sdk/NimboSDKInterface.h"

#include "engine/Log.h"
#include "sdk/AndroidActivity.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKInterfaceDefault.h"

std::unique_ptr<NimboSDKInterface> NimboSDKInterface::_instance;

namespace {

enum class Choice { None, Default, Android };

struct Selection {
    Choice choice = Choice::None;
    AndroidActivity* activity = nullptr;
};

// A function-local static is constructed on first use, whatever the order in which other files set
// up their statics.
Selection& TheSelection() {
    static Selection selection;
    return selection;
}

}  // namespace

NimboSDKInterface& NimboSDKInterface::Instance() {
    if (_instance) return *_instance;
    const Selection& selection = TheSelection();
    switch (selection.choice) {
        case Choice::Default:
            _instance = std::make_unique<SDKInterfaceDefault>();
            break;
        case Choice::Android:
            // Choice::Android is set together with the address of a real activity, so the pointer
            // is not null here.
            _instance = std::make_unique<SDKInterfaceAndroid>(*selection.activity);
            break;
        case Choice::None:
            // Decided by what is installed at this moment; an activity installed later does not
            // replace the default.
            if (AndroidActivity* installed = AndroidActivity::Installed()) {
                _instance = std::make_unique<SDKInterfaceAndroid>(*installed);
            } else {
                eng::Log::Error("NimboSDKInterface: no Android activity installed, SDK calls only log");
                _instance = std::make_unique<SDKInterfaceDefault>();
            }
            break;
    }
    return *_instance;
}

void NimboSDKInterface::UseDefault() {
    if (_instance) {
        eng::Log::Error("NimboSDKInterface::UseDefault: the SDK is already in use, keeping it");
        return;
    }
    TheSelection() = {Choice::Default, nullptr};
}

void NimboSDKInterface::UseAndroid(AndroidActivity& activity) {
    if (_instance) {
        eng::Log::Error("NimboSDKInterface::UseAndroid: the SDK is already in use, keeping it");
        return;
    }
    TheSelection() = {Choice::Android, &activity};
}

void NimboSDKInterface::ResetForTests() {
    // The bridge refers to the activity, so it goes first.
    _instance.reset();
    TheSelection() = {};
    AndroidActivity::UninstallForTests();
}
