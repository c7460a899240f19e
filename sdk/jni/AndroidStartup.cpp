/*
 * Takes the JNI environment and the activity from SDL, binds the native callback on the activity's
 * class, then wraps the activity in separate JniActivity objects for the SDK, the vibration and
 * the window. Binding and the SDK's bridge are required: a failure there ends start-up with false.
 * Vibration and window come last and are optional, so a missing one leaves the result true.
 */
#include "sdk/jni/AndroidStartup.h"

#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Rendering.h"
#include "sdk/AndroidActivity.h"
#include "sdk/jni/JniActivity.h"
#include "sdk/jni/JniVibration.h"
#include "sdk/jni/JniWindow.h"
#include "sdk/jni/SdlAndroid.h"

bool AndroidStartup::Run() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) {
        eng::Log::Error("AndroidStartup: SDL has no JNI environment on this thread");
        return false;
    }
    // SDL hands out a local reference, ours to free.
    const auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) {
        eng::Log::Error("AndroidStartup: SDL has no activity");
        return false;
    }
    const bool ok = Run(env, activity);
    env->DeleteLocalRef(activity);
    return ok;
}

bool AndroidStartup::Run(JNIEnv* env, jobject activity) {
    if (!env || !activity) {
        eng::Log::Error("AndroidStartup: no activity to start the bridge on");
        return false;
    }
    // Bound before the bridge is installed, so that a Java answer to the first message already
    // finds its native method.
    const jclass cls = env->GetObjectClass(activity);
    const bool bound = JniActivity::RegisterNativeMethods(env, cls);
    env->DeleteLocalRef(cls);
    if (!bound) return false;
    auto bridge = JniActivity::Create(env, activity);
    if (!bridge) return false;
    if (!AndroidActivity::Install(std::move(bridge))) return false;
    // Each consumer owns its JniActivity through a unique_ptr, so each gets its own global
    // reference to the same activity.
    if (auto haptics = JniActivity::Create(env, activity))
        eng::Handheld::Install(std::make_unique<JniVibration>(std::move(haptics)));
    if (auto window = JniActivity::Create(env, activity)) {
        JniWindow::Install(std::make_unique<JniWindow>(std::move(window)));
        JniWindow::Installed()->Apply();
    }
    eng::Log::Debug("AndroidStartup: the SDK talks to the activity");
    return true;
}
