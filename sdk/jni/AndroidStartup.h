#pragma once
// The device's start-up step: on SDL's thread, before the SDK is first used, bind the activity's
// sendToGame, install the activity behind NimboSDKInterface::Instance() and make it the host of
// the game's vibration. False, with an error line, when SDL has no activity or the binding
// fails; the SDK then falls back to log lines.
#include <jni.h>

class AndroidStartup {
public:
    // Takes the JNI environment and the activity from SDL.
    static bool Run();
    // The same with both given; `activity` stays the caller's reference.
    static bool Run(JNIEnv* env, jobject activity);
};
