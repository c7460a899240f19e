/*
 * Reads the window's safe insets and the reduced-motion setting from the activity and passes them
 * to eng::Screen and eng::Accessibility. Apply() does both and can be called repeatedly. One
 * unusable insets answer sets broken_, which stops both reads for the life of the object.
 */
#include "sdk/jni/JniWindow.h"

#include <utility>

#include "engine/Accessibility.h"
#include "engine/Log.h"

namespace {
// Built on first use, so installing does not depend on the order of static initialisation.
std::unique_ptr<JniWindow>& Slot() {
    static std::unique_ptr<JniWindow> window;
    return window;
}
}  // namespace

JniWindow::JniWindow(std::unique_ptr<JniActivity> activity) : activity_(std::move(activity)) {}

std::optional<eng::ScreenInsets> JniWindow::Insets() {
    // Once broken_ is set, later calls return here without a JNI call or another log line.
    if (!activity_ || broken_) return std::nullopt;
    const auto edges = activity_->CallIntArrayMethod("safeInsets");
    if (!edges || edges->size() != 4) {
        // One line, then the full screen: a device that cannot tell is laid out as a desktop is.
        eng::Log::Error("window: the activity gives no insets; laying the game out over the whole screen");
        broken_ = true;
        return std::nullopt;
    }
    const auto& e = *edges;
    return eng::ScreenInsets{static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]),
                             static_cast<float>(e[3])};
}

void JniWindow::Apply() {
    // Unchanged insets are neither set nor logged again. Without an answer the screen keeps its
    // present values.
    if (const auto insets = Insets(); insets && !(*insets == eng::Screen::safeInsets())) {
        eng::Screen::SetSafeInsets(*insets);
        eng::Log::Debug("window: insets " + std::to_string(static_cast<int>(insets->left)) + "," +
                        std::to_string(static_cast<int>(insets->top)) + "," +
                        std::to_string(static_cast<int>(insets->right)) + "," +
                        std::to_string(static_cast<int>(insets->bottom)));
    }
    if (activity_ && !broken_) eng::Accessibility::SetReducedMotion(activity_->CallBoolMethod("reducedMotion"));
}

void JniWindow::Install(std::unique_ptr<JniWindow> window) { Slot() = std::move(window); }
JniWindow* JniWindow::Installed() { return Slot().get(); }
