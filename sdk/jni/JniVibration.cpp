/*
 * Each pulse becomes one Java call; the first one that fails drops the activity, so later pulses
 * return at once.
 */
#include "sdk/jni/JniVibration.h"

#include <utility>

#include "engine/Log.h"

JniVibration::JniVibration(std::unique_ptr<JniActivity> activity) : activity_(std::move(activity)) {}

void JniVibration::Pulse() {
    if (!activity_) return;
    if (activity_->CallVoidMethod("vibrate")) return;
    eng::Log::Error("vibration: the activity cannot vibrate; no vibration until the next launch");
    activity_.reset();
}
