#pragma once
// What the player asked of the system for comfort, read by every effect. Reduced motion comes
// from the browser's prefers-reduced-motion, Android's animator duration scale 0 or the
// desktop's --reduced-motion; with it on, shakes and flashes give way to still cues (a steady
// tint, no shake) and no rule of the game changes.
namespace eng {

class Accessibility {
public:
    static bool reducedMotion();
    static void SetReducedMotion(bool on);

    // No effect may flash more often than this, whatever the setting.
    static constexpr float kMaxFlashesPerSecond = 3;
};

}  // namespace eng
