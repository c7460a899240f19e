#include "tests/sdk/SdlAndroidStub.h"

#include "sdk/jni/SdlAndroid.h"

namespace {
JNIEnv* theEnv = nullptr;
jobject theActivity = nullptr;
}  // namespace

void sdl_stub::Set(JNIEnv* env, jobject activity) {
    theEnv = env;
    theActivity = activity;
}

extern "C" void* SDL_AndroidGetJNIEnv(void) { return theEnv; }

// As SDL does, a new local reference the caller frees.
extern "C" void* SDL_AndroidGetActivity(void) {
    return theEnv && theActivity ? theEnv->NewLocalRef(theActivity) : nullptr;
}
