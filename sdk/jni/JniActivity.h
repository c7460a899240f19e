#pragma once
// The game's Java activity seen through JNI. Messages go to its
// "void ReciveMessageFromHost(int, String)", flags to its "boolean <name>()", plain requests
// (the vibration) to its "void <name>()". A missing
// method, a wrong signature or a Java exception is logged and cleared; a flag then reads false.
// Any thread may call: a thread the VM does not know is attached for the call.
#include <jni.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/AndroidActivity.h"

class JniActivity : public AndroidActivity {
public:
    // Keeps a global reference to the activity; nullptr (with an error line) when there is none.
    // Destroy it before the VM goes away.
    static std::unique_ptr<JniActivity> Create(JNIEnv* env, jobject activity);
    ~JniActivity() override;
    JniActivity(const JniActivity&) = delete;
    JniActivity& operator=(const JniActivity&) = delete;

    void ReciveMessageFromHost(int32_t type, const std::string& msg) override;
    bool CallBoolMethod(const std::string& name) override;
    // Calls the activity's "void <name>()"; false (logged) when it is missing or throws.
    bool CallVoidMethod(const std::string& name);
    // Calls the activity's "int[] <name>()"; empty (logged) when it is missing, throws or
    // returns null.
    std::optional<std::vector<int>> CallIntArrayMethod(const std::string& name);

    // Binds the class's "static native void sendToGame(String json)", by which the Java side
    // answers: the text is queued for "OrbReceive" and read on the game's main thread.
    static bool RegisterNativeMethods(JNIEnv* env, jclass activityClass);

private:
    JniActivity(JavaVM* vm, jobject activity);

    JavaVM* vm_;
    jobject activity_;  // global reference
};
