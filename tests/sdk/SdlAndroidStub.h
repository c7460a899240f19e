#pragma once
// What the desktop's stand-in for SDL's Android functions hands out.
#include <jni.h>

namespace sdl_stub {
void Set(JNIEnv* env, jobject activity);
}
