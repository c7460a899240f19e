#pragma once
// The browser's vibration: navigator.vibrate where the browser has it (Chrome and Firefox on
// Android), one short pulse; elsewhere (iPhone, desktops) nothing.
#include "engine/VibrationHost.h"

namespace eng::web {

class WebVibration : public VibrationHost {
public:
    void Pulse() override;
};

}  // namespace eng::web
