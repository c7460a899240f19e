#pragma once
// The device's vibration as a host makes it: the phone's haptics through the activity, a game
// controller's rumble, the browser's navigator.vibrate. Installed with Handheld::Install; with
// none installed (headless runs, tests) a vibration is only counted.
namespace eng {

class VibrationHost {
public:
    virtual ~VibrationHost() = default;
    // One short pulse, asked on the game's main thread; a device that cannot vibrate does nothing.
    virtual void Pulse() = 0;
};

}  // namespace eng
