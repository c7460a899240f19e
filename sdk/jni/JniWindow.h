#pragma once
// The device's window as the game's thread sees it, read from the activity: the insets of the
// system bars and a display cut-out ("int[] safeInsets()", window pixels) and the player's
// "remove animations" ("boolean reducedMotion()"). Each read is a JNI call: the host reads again
// when the window changes size and now and then, not every frame.
#include <memory>

#include "engine/ui/Canvas.h"
#include "sdk/jni/JniActivity.h"

class JniWindow {
public:
    explicit JniWindow(std::unique_ptr<JniActivity> activity);

    // The activity's insets, or nothing (logged once) when it cannot tell.
    std::optional<eng::ScreenInsets> Insets();
    // Reads both and hands them to the screen and to the reduced-motion switch.
    void Apply();

    // The one the Android host reads, installed at start-up.
    static void Install(std::unique_ptr<JniWindow> window);
    static JniWindow* Installed();

private:
    std::unique_ptr<JniActivity> activity_;
    bool broken_ = false;
};
