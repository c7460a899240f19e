/*
 * Owns the process's one activity in a function-local static: Install fills the slot while it is
 * empty, Installed lends a plain pointer, and UninstallForTests empties it so that a later Install
 * can succeed.
 */
#include "sdk/AndroidActivity.h"

#include "engine/Log.h"

namespace {
std::unique_ptr<AndroidActivity>& InstalledSlot() {
    static std::unique_ptr<AndroidActivity> installed;
    return installed;
}
}  // namespace

bool AndroidActivity::Install(std::unique_ptr<AndroidActivity> activity) {
    auto& slot = InstalledSlot();
    if (!activity) {
        eng::Log::Error("AndroidActivity::Install: no activity given");
        return false;
    }
    // The refused activity is destroyed along with the parameter.
    if (slot) {
        eng::Log::Error("AndroidActivity::Install: an activity is already installed, keeping it");
        return false;
    }
    slot = std::move(activity);
    return true;
}

AndroidActivity* AndroidActivity::Installed() { return InstalledSlot().get(); }

void AndroidActivity::UninstallForTests() { InstalledSlot().reset(); }
