#pragma once
// The narrow view the SDK bridge has of the game's Android activity: one message call and the
// boolean flag queries. The JNI activity, the desktop's simulated channel and test fakes stand
// behind it.
#include <cstdint>
#include <memory>
#include <string>

class AndroidActivity {
public:
    virtual ~AndroidActivity() = default;

    // Hands one coded message to the Android side; codes are those of SendAndroid.
    virtual void ReciveMessageFromHost(int32_t type, const std::string& msg) = 0;
    // Calls the activity's boolean method of that name ("getIntersFlag", "getVideoFlag",
    // "getBigNativeFlag", "isSupportExit").
    virtual bool CallBoolMethod(const std::string& name) = 0;

    // The executable installs the platform's activity once, before the SDK is first used.
    // A second install is refused (false): the bridge keeps the activity it was built on.
    static bool Install(std::unique_ptr<AndroidActivity> activity);
    // The installed activity, or nullptr when there is none.
    static AndroidActivity* Installed();
    // Drops the installed activity; only for tests, after the SDK instance is gone.
    static void UninstallForTests();
};
