/*
 * Stands in for SDL's Android entry points on the desktop. Set stores an environment and an
 * activity in two file-level variables, and the two extern "C" functions hand them out. In the
 * other direction, RegisterKeyNatives binds the Java activity's key callbacks to KeyDown and
 * KeyUp, which both go through PushKey into SDL's event queue.
 */
#include "tests/sdk/SdlAndroidStub.h"

#include <SDL.h>

#include "sdk/jni/SdlAndroid.h"

namespace {
JNIEnv* theEnv = nullptr;
jobject theActivity = nullptr;

constexpr jint kAndroidBackKey = 4;  // KeyEvent.KEYCODE_BACK

void PushKey(jint keycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // A keycode other than back still pushes an event, with the unknown key and scancode.
    e.key.keysym.sym = keycode == kAndroidBackKey ? SDLK_AC_BACK : SDLK_UNKNOWN;
    e.key.keysym.scancode = keycode == kAndroidBackKey ? SDL_SCANCODE_AC_BACK : SDL_SCANCODE_UNKNOWN;
    SDL_PushEvent(&e);
}

void JNICALL KeyDown(JNIEnv*, jclass, jint keycode) { PushKey(keycode, true); }
void JNICALL KeyUp(JNIEnv*, jclass, jint keycode) { PushKey(keycode, false); }
}  // namespace

void sdl_stub::Set(JNIEnv* env, jobject activity) {
    // Both are kept as given, with no global reference made, so the activity reference must stay
    // valid while it can be asked for.
    theEnv = env;
    theActivity = activity;
}

bool sdl_stub::RegisterKeyNatives(JNIEnv* env) {
    const jclass cls = env->FindClass("org/libsdl/app/SDLActivity");
    if (!cls) return false;
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("onNativeKeyDown"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&KeyDown)},
        {const_cast<char*>("onNativeKeyUp"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&KeyUp)},
    };
    const bool ok = env->RegisterNatives(cls, methods, 2) == JNI_OK;
    env->DeleteLocalRef(cls);
    return ok;
}

extern "C" void* SDL_AndroidGetJNIEnv(void) { return theEnv; }

// As SDL does, a new local reference the caller frees.
extern "C" void* SDL_AndroidGetActivity(void) {
    return theEnv && theActivity ? theEnv->NewLocalRef(theActivity) : nullptr;
}
