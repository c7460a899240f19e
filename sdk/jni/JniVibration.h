#pragma once
// The phone's vibration: each pulse calls the activity's "void vibrate()" (its view's haptic
// feedback). An activity that cannot vibrate is logged once and not asked again this launch.
#include <memory>

#include "engine/VibrationHost.h"
#include "sdk/jni/JniActivity.h"

class JniVibration : public eng::VibrationHost {
public:
    explicit JniVibration(std::unique_ptr<JniActivity> activity);
    void Pulse() override;

private:
    std::unique_ptr<JniActivity> activity_;
};
