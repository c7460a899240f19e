#pragma once
// What the desktop's stand-in for SDL's Android functions hands out, and SDL's native key entry
// of its activity: a key of the activity becomes an SDL key event, as SDL's native side does.
#include <jni.h>

namespace sdl_stub {
void Set(JNIEnv* env, jobject activity);
// Binds org.libsdl.app.SDLActivity's onNativeKeyDown / onNativeKeyUp. The events go to SDL's
// queue (SDL's events must be started), Android's back key as SDLK_AC_BACK.
bool RegisterKeyNatives(JNIEnv* env);
}  // namespace sdl_stub
