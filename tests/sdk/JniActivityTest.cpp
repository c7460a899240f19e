/*
 * Tests the native side of the Android bridge on a desktop JVM started inside the test process.
 * One global environment creates that JVM before the tests, and both fixtures borrow its JNIEnv on
 * the main thread. The first fixture wraps a small Java test object in a JniActivity and checks
 * calls in both directions; the second drives the game's own activity through a Java harness and
 * runs the start-up step on it. Text from Java comes back through the process-wide
 * eng::MessageQueue, so the fixtures drain it before and after each test. Java references and
 * native holders of the activity have to be gone before the JVM is destroyed.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "core/GlobalObjectManager.h"
#include "engine/Accessibility.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Platform.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/EventPump.h"
#include "sdk/AndroidActivity.h"
#include "sdk/AndroidMessage.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKInterfaceAndroid.h"
#include "sdk/SDKManager.h"
#include "sdk/SendAndroid.h"
#include "sdk/jni/AndroidStartup.h"
#include "sdk/jni/JniActivity.h"
#include "sdk/jni/JniVibration.h"
#include "sdk/jni/JniWindow.h"
#include "engine/ui/Canvas.h"
#include "tests/sdk/SdlAndroidStub.h"

// The JVM takes SIGSEGV for its own null checks and safepoints, and its heap looks like a leak
// to LeakSanitizer: leave both to the JVM. Read by ASan at start-up, also when run by hand.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }

namespace {

// The activity's internal storage on the desktop stand-ins.
const std::string kDeviceFiles = SKIMBALL_TEST_CLASSPATH "-device-files";

// One JVM per process: a JVM cannot be started again once destroyed.
class Jvm : public ::testing::Environment {
public:
    void SetUp() override {
        // The options keep raw pointers into these three strings, so they must stay alive and
        // unchanged until JNI_CreateJavaVM returns. They are not const because optionString is a
        // plain char*.
        std::string classPath = "-Djava.class.path=" SKIMBALL_TEST_CLASSPATH;
        std::string assets = "-Dandroid.stub.assets=" SKIMBALL_ASSETS_DIR;
        std::string files = "-Dandroid.stub.files=" + kDeviceFiles;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {assets.data(), nullptr},
            {files.data(), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process signals to us
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},  // the JVM itself checks our JNI use
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // With JNI_FALSE a misspelt or unsupported option makes the creation fail, instead of
        // quietly running the tests without, say, the JNI checks.
        args.ignoreUnrecognized = JNI_FALSE;
        void* rawEnv = nullptr;
        // Creating the JVM also attaches the calling thread, so this env belongs to the thread
        // that runs the tests. Another thread must get its own.
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &rawEnv, &args), JNI_OK);
        env = static_cast<JNIEnv*>(rawEnv);
        const jclass cls = env->FindClass("TestActivity");
        ASSERT_NE(cls, nullptr);
        // The Java class declares native methods. They must be bound before a test lets Java call
        // into C++, or that call would end in an UnsatisfiedLinkError.
        ASSERT_TRUE(JniActivity::RegisterNativeMethods(env, cls));
        env->DeleteLocalRef(cls);
        ASSERT_TRUE(sdl_stub::RegisterKeyNatives(env));
    }
    void TearDown() override {
        // vm is still null when the creation failed, and then there is nothing to destroy. Both
        // pointers are cleared because neither can be used afterwards.
        if (vm) vm->DestroyJavaVM();
        vm = nullptr;
        env = nullptr;
    }
    static inline JavaVM* vm = nullptr;
    static inline JNIEnv* env = nullptr;
};

// Registered during static initialisation, so it is in place before RUN_ALL_TESTS. GoogleTest owns
// the object and deletes it; this pointer must not be deleted. It only gives the registration call
// a variable to initialise.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new Jvm);

// Copies the string's UTF-16 units by length, so an embedded NUL survives and a lone surrogate is
// kept as it is. GetStringRegion writes into our own buffer, so nothing has to be released. The
// caller keeps s and must make sure it is not null.
std::u16string ToU16(JNIEnv* env, jstring s) {
    std::u16string out(static_cast<size_t>(env->GetStringLength(s)), u'\0');
    env->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    return out;
}

// Returns a new local reference that the caller deletes. NewString takes units and a length;
// NewStringUTF would expect modified UTF-8 and stop at the first NUL.
jstring FromU16(JNIEnv* env, const std::u16string& s) {
    return env->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()));
}

// A fresh Java object of the given class with its JNI activity; references freed at the end.
class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = Jvm::env;
        ASSERT_NE(env, nullptr);
        // The queue is shared by the whole process, so anything an earlier test left there would
        // be counted as this test's message.
        eng::MessageQueue::Drain();
    }
    void TearDown() override {
        // The wrapper goes first, then the references made by Make. No Java frame surrounds the
        // test, so local references are not freed on return and would pile up for as long as the
        // thread stays attached. A Java exception still pending here fails the test, and is then
        // cleared so the next one starts without it.
        activity.reset();
        if (object) env->DeleteLocalRef(object);
        if (cls) env->DeleteLocalRef(cls);
        EXPECT_FALSE(env->ExceptionCheck());
        env->ExceptionClear();
        eng::MessageQueue::Drain();
    }

    // Must run before the other helpers, which use cls and object, and once per test: a second
    // call would overwrite the references without deleting them. A failed ASSERT leaves only this
    // function, not the test.
    void Make(const char* className) {
        cls = env->FindClass(className);
        ASSERT_NE(cls, nullptr);
        // AllocObject gives memory without running a constructor, so the field initialisers have
        // not run either. The explicit call of <init> below does that before the object is
        // wrapped.
        object = env->AllocObject(cls);
        ASSERT_NE(object, nullptr);
        const jmethodID init = env->GetMethodID(cls, "<init>", "()V");
        env->CallNonvirtualVoidMethod(object, cls, init);
        ASSERT_FALSE(env->ExceptionCheck());
        activity = JniActivity::Create(env, object);
        ASSERT_NE(activity, nullptr);
    }

    void SetFlag(const char* field, bool value) {
        env->SetBooleanField(object, env->GetFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    }

    // Each read checks for a Java exception, as -Xcheck:jni wants of every caller.
    int Count() { return CheckedInt(env->CallIntMethod(object, env->GetMethodID(cls, "count", "()I"))); }
    int TypeAt(int i) { return CheckedInt(env->CallIntMethod(object, env->GetMethodID(cls, "typeAt", "(I)I"), i)); }
    // A pending exception or a null result is turned into a test failure and a marker text, so the
    // caller's comparison fails as well instead of reading a null string.
    std::u16string MessageAt(int i) {
        const auto s = static_cast<jstring>(
            env->CallObjectMethod(object, env->GetMethodID(cls, "messageAt", "(I)Ljava/lang/String;"), i));
        if (env->ExceptionCheck() || !s) {
            env->ExceptionClear();
            ADD_FAILURE() << "messageAt(" << i << ") failed";
            return u"<failed>";
        }
        std::u16string out = ToU16(env, s);
        env->DeleteLocalRef(s);
        return out;
    }
    // The Java call is made while the argument is evaluated, so its exception is already pending
    // on entry. The value is undefined in that case and is replaced by -1, which no count matches.
    int CheckedInt(jint value) {
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            ADD_FAILURE() << "a Java call of the test failed";
            return -1;
        }
        return value;
    }

    // Calls a static method of the class given to Make that takes one String and returns nothing.
    // The JSON is passed on as it is, without being parsed or checked.
    void CallStatic(const char* method, const std::u16string& json) {
        const jstring s = FromU16(env, json);
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "(Ljava/lang/String;)V"), s);
        ASSERT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(s);
    }

    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jobject object = nullptr;
    std::unique_ptr<JniActivity> activity;
    // Being a member, the capture exists before SetUp runs, so lines logged while the activity is
    // created are seen by the tests that expect an empty log.
    eng::ScopedLogCapture log;
};

// The UTF-8 bytes handed to the native side and the UTF-16 text Java must then hold. The two are
// written out separately, so the converter under test is not used to work out its own expected
// result.
struct TextCase {
    const char* name;
    std::string utf8;
    std::u16string java;
};

std::vector<TextCase> TextCases() {
    std::string longText;
    std::u16string longJava;
    for (int i = 0; i < 100000; ++i) {
        longText += "中";
        longJava += u'中';
    }
    // Each row aims at a place where text conversion tends to break. The emoji is four bytes in
    // UTF-8 but two units in Java. The NUL needs an explicit length, or the literal would end at
    // it. C0 80 is how modified UTF-8 writes NUL; here it is invalid, and each of its two bytes
    // becomes one U+FFFD. The long text is 300000 bytes and 100000 units.
    return {
        {"empty", "", u""},
        {"digit", "1", u"1"},
        {"chinese", "显示Banner:登录", u"显示Banner:登录"},
        {"outsideBmp", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"embeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"invalidBytes",
         "\xFF"
         "x\xC0\x80",
         u"\uFFFDx\uFFFD\uFFFD"},
        {"long", longText, longJava},
    };
}

TEST_F(JniTest, EveryCodeAndTextArrivesAsSent) {
    Make("TestActivity");
    const std::vector<TextCase> texts = TextCases();
    const int32_t codes[] = {SendAndroid::Login,
                             SendAndroid::ShowInterVideo,
                             SendAndroid::BannerAD,
                             SendAndroid::ShowRewardedVideo,
                             SendAndroid::Exit,
                             SendAndroid::ShowSplash,
                             SendAndroid::queryGameData,
                             SendAndroid::OpenMoment,
                             SendAndroid::HideBanner,
                             SendAndroid::hideBigNative,
                             SendAndroid::checkBigNative,
                             SendAndroid::OpenMoreGame,
                             SendAndroid::showBigNative,
                             INT32_MIN,
                             INT32_MAX};
    for (const int32_t code : codes) activity->ReciveMessageFromHost(code, "");
    for (const TextCase& t : texts) activity->ReciveMessageFromHost(SendAndroid::BannerAD, t.utf8);

    // 15 codes and 7 texts make 22 calls. The ASSERT stops here on any other count, so the indexes
    // below stay in range, and i runs on from the codes into the texts because Java keeps them in
    // order of arrival.
    ASSERT_EQ(Count(), static_cast<int>(std::size(codes) + texts.size()));
    int i = 0;
    for (const int32_t code : codes) {
        EXPECT_EQ(TypeAt(i), code);
        EXPECT_EQ(MessageAt(i), u"");
        ++i;
    }
    for (const TextCase& t : texts) {
        EXPECT_EQ(TypeAt(i), SendAndroid::BannerAD) << t.name;
        // EXPECT_TRUE with == rather than EXPECT_EQ, so a mismatch in the long text does not print
        // 100000 characters.
        EXPECT_TRUE(MessageAt(i) == t.java) << t.name;
        ++i;
    }
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(JniTest, FlagsReadTheJavaMethods) {
    Make("TestActivity");
    const std::pair<const char*, const char*> flags[] = {
        {"getIntersFlag", "intersFlag"},
        {"getVideoFlag", "videoFlag"},
        {"getBigNativeFlag", "bigNativeFlag"},
        {"isSupportExit", "supportExit"},
    };
    // The flags stay set between rounds, which shows up a mix-up of methods. When getIntersFlag is
    // read in the second round it must be false while the other three fields are still true, so
    // reading a neighbour by mistake fails.
    for (const bool value : {true, false}) {
        for (const auto& [method, field] : flags) {
            SetFlag(field, value);
            EXPECT_EQ(activity->CallBoolMethod(method), value) << method;
        }
    }
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(JniTest, BrokenMethodsAreLoggedClearedAndReadFalse) {
    Make("BrokenActivity");
    // JNI finds a method by name and signature together, and GetMethodID finds instance methods
    // only. That is why an int result and a static method are both reported as missing, just like
    // a method that does not exist. Only getVideoFlag is found and really called.
    const std::pair<const char*, const char*> cases[] = {
        {"getIntersFlag", "no method getIntersFlag()Z"},        // returns int
        {"getVideoFlag", "video SDK crashed"},                  // throws
        {"getBigNativeFlag", "no method getBigNativeFlag()Z"},  // missing
        {"isSupportExit", "no method isSupportExit()Z"},        // static
    };
    for (const auto& [method, line] : cases) {
        // Cleared for each case, so the expected line must come from this call and not from an
        // earlier one.
        log->Clear();
        EXPECT_FALSE(activity->CallBoolMethod(method)) << method;
        // A failed lookup leaves a NoSuchMethodError pending, and most JNI calls are not allowed
        // in that state. The wrapper therefore has to clear it before it returns.
        EXPECT_FALSE(env->ExceptionCheck()) << method;
        EXPECT_TRUE(log->Contains(line, eng::LogLevel::Error)) << method;
    }

    log->Clear();
    activity->ReciveMessageFromHost(SendAndroid::Login, "");  // parameters the other way round
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log->Contains("no method ReciveMessageFromHost(ILjava/lang/String;)V", eng::LogLevel::Error));
}

TEST_F(JniTest, AnActivityThatCannotVibrateIsLoggedOnceAndNotAskedAgain) {
    Make("BrokenActivity");
    // The vibration gets a wrapper of its own around the same Java object, apart from the
    // fixture's activity. Two pulses with one line of each kind show that the second pulse does
    // not even look the method up again.
    JniVibration vibration(JniActivity::Create(env, object));
    vibration.Pulse();
    vibration.Pulse();
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(log->Count("no method vibrate()V"), 1u);
    EXPECT_EQ(log->Count("the activity cannot vibrate"), 1u);
}

TEST_F(JniTest, AJavaExceptionInTheMessageMethodIsLoggedAndCleared) {
    Make("TestActivity");
    SetFlag("throwOnMessage", true);
    activity->ReciveMessageFromHost(SendAndroid::ShowRewardedVideo, "");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log->Contains("IllegalStateException: message refused", eng::LogLevel::Error));

    SetFlag("throwOnMessage", false);
    activity->ReciveMessageFromHost(SendAndroid::Exit, "");  // the next call goes through
    // One, not two: the refused message was not recorded, so the count stands for the Exit message
    // alone.
    EXPECT_EQ(Count(), 1);
}

TEST_F(JniTest, ACallFromAnUnattachedThreadAttachesAndLetsGo) {
    Make("TestActivity");
    SetFlag("videoFlag", true);
    bool flag = false;
    // Starts as JNI_OK, so the check below passes only if GetEnv really ran and reported the
    // thread as detached.
    jint afterwards = JNI_OK;
    std::thread caller([&] {
        activity->ReciveMessageFromHost(SendAndroid::BannerAD, "线程");
        flag = activity->CallBoolMethod("getVideoFlag");
        void* unused = nullptr;
        // Asked on the same thread after both calls. JNI requires a native thread to detach before
        // it ends, so an attachment made for a call must not outlast it.
        afterwards = Jvm::vm->GetEnv(&unused, JNI_VERSION_1_6);
    });
    // The join makes the thread's writes to flag and afterwards visible here. The Java object is
    // read back only after it, on the main thread, where the fixture's env is valid.
    caller.join();
    EXPECT_TRUE(flag);
    EXPECT_EQ(afterwards, JNI_EDETACHED);
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(MessageAt(0) == u"线程");
}

TEST_F(JniTest, TheBridgeDrivesTheJavaActivity) {
    Make("TestActivity");
    // The bridge is given a reference to the fixture's activity, which outlives this local object.
    SDKInterfaceAndroid sdk(*activity);
    sdk.ShowBanner("1");
    sdk.queryGameData("https://example.com/?q=贴地飞球");
    SetFlag("intersFlag", true);
    EXPECT_TRUE(sdk.getIntersFlag());
    EXPECT_FALSE(sdk.getVideoFlag());
    // Two sends and two flag reads give a count of two: reading a flag does not go through the
    // message method.
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(TypeAt(0), SendAndroid::BannerAD);
    EXPECT_TRUE(MessageAt(0) == u"1");
    EXPECT_EQ(TypeAt(1), SendAndroid::queryGameData);
    EXPECT_TRUE(MessageAt(1) == u"https://example.com/?q=贴地飞球");
}

TEST_F(JniTest, JavaMessagesAreQueuedForTheMainThread) {
    Make("TestActivity");
    const std::u16string json = u"{\"type\":7,\"msg\":\"1\",\"note\":\"奖励\U0001F600\"}";
    // The emoji must arrive as the four bytes of standard UTF-8. JNI's own GetStringUTFChars would
    // give modified UTF-8, with three bytes for each half of the surrogate pair, so six in all.
    const std::string expected = "{\"type\":7,\"msg\":\"1\",\"note\":\"奖励\xF0\x9F\x98\x80\"}";

    for (const char* sender : {"sendFromThisThread", "sendFromOwnThread"}) {
        CallStatic(sender, json);
        // Drained straight after the call, so the sender that uses its own thread must have
        // delivered its message by the time it returns. Draining also empties the queue for the
        // second sender.
        const auto messages = eng::MessageQueue::Drain();
        ASSERT_EQ(messages.size(), 1u) << sender;
        EXPECT_EQ(messages[0].object, "OrbReceive");
        EXPECT_EQ(messages[0].method, "recieveMessageFromAndroid");
        EXPECT_EQ(messages[0].argument, expected) << sender;
    }
}

TEST_F(JniTest, ANullMessageFromJavaIsDroppedWithALogLine) {
    Make("TestActivity");
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "sendFromThisThread", "(Ljava/lang/String;)V"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(eng::MessageQueue::Pending(), 0u);
    EXPECT_TRUE(log->Contains("null message", eng::LogLevel::Error));
}

// The game's own activity (on the desktop stand-ins for Android and SDL) and the start-up step
// that SDL's thread runs on the device.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = Jvm::env;
        ASSERT_NE(env, nullptr);
        NimboSDKInterface::ResetForTests();
        eng::MessageQueue::Drain();
        harness = env->FindClass("com/skimball/game/DeviceHarness");
        ASSERT_NE(harness, nullptr);
        CallHarness("freshInstall");
    }
    void TearDown() override {
        // Native objects that can reach the activity are let go before its references and long
        // before the JVM ends. Insets, reduced motion, platform and the SDL stub's activity are
        // process-wide, so they are put back here or the next test would inherit them.
        GlobalObjectManager::Release();
        eng::Scene::ResetForTests();
        SDKManager::ResetForTests();
        eng::Input::ResetForTests();
        eng::Handheld::ResetForTests();  // holds the activity: gone before the VM
        JniWindow::Install(nullptr);     // so does the window
        eng::Screen::SetSafeInsets({});
        eng::Accessibility::SetReducedMotion(false);
        eng::Platform::Set(previousPlatform);
        NimboSDKInterface::ResetForTests();
        sdl_stub::Set(nullptr, nullptr);
        for (jobject a : activities) env->DeleteLocalRef(a);
        if (harness) env->DeleteLocalRef(harness);
        EXPECT_FALSE(env->ExceptionCheck());
        env->ExceptionClear();
        eng::MessageQueue::Drain();
    }

    // The reference returned is also kept in the list and deleted in TearDown, so a test must not
    // delete it. A test may launch several times; each activity stays referenced until the end.
    jobject Launch() {
        const jobject a = env->CallStaticObjectMethod(
            harness, env->GetStaticMethodID(harness, "launch", "()Lcom/skimball/game/SkimballActivity;"));
        Check("launch");
        activities.push_back(a);
        return a;
    }
    void CallHarness(const char* method) {
        env->CallStaticVoidMethod(harness, env->GetStaticMethodID(harness, method, "()V"));
        Check(method);
    }
    // -Xcheck:jni wants every call's exception checked; one thrown in Java fails the test.
    void Check(const char* what) {
        if (!env->ExceptionCheck()) return;
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }
    void Press(bool positive) {
        env->CallStaticVoidMethod(harness, env->GetStaticMethodID(harness, "press", "(Z)V"),
                                  positive ? JNI_TRUE : JNI_FALSE);
        Check("press");
    }
    int DialogsShown() {
        const jint n = env->CallStaticIntMethod(harness, env->GetStaticMethodID(harness, "dialogsShown", "()I"));
        Check("dialogsShown");
        return n;
    }
    std::u16string HarnessText(const char* method) {
        const auto s = static_cast<jstring>(
            env->CallStaticObjectMethod(harness, env->GetStaticMethodID(harness, method, "()Ljava/lang/String;")));
        Check(method);
        // A null from Java gives an empty text and no failure here, unlike MessageAt; the
        // comparison in the test decides.
        std::u16string out = s ? ToU16(env, s) : u"";
        if (s) env->DeleteLocalRef(s);
        return out;
    }
    std::u16string DialogButton(bool positive) {
        const auto s = static_cast<jstring>(env->CallStaticObjectMethod(
            harness, env->GetStaticMethodID(harness, "dialogButton", "(Z)Ljava/lang/String;"), positive));
        Check("dialogButton");
        std::u16string out = s ? ToU16(env, s) : u"";
        if (s) env->DeleteLocalRef(s);
        return out;
    }
    bool Finishing(jobject a) {
        const jboolean f = env->CallStaticBooleanMethod(
            harness, env->GetStaticMethodID(harness, "finishing", "(Lcom/skimball/game/SkimballActivity;)Z"), a);
        Check("finishing");
        return f != JNI_FALSE;
    }
    // The answers the activity has sent to the game so far, as their "type" codes.
    std::vector<std::string> Answers() {
        std::vector<std::string> texts;
        // Returns the whole JSON texts and empties the queue, so each call reports only what came
        // in since the one before. Every message must also be addressed to the game's receiver.
        for (const auto& m : eng::MessageQueue::Drain()) {
            EXPECT_EQ(m.object, "OrbReceive");
            EXPECT_EQ(m.method, "recieveMessageFromAndroid");
            texts.push_back(m.argument);
        }
        return texts;
    }
    // As the device does: SDL's thread runs the start-up step on the activity SDL was made with.
    void StartUp(jobject activity) {
        // The stub must know the env and the activity before Run, which asks SDL for them and
        // fails without an activity.
        sdl_stub::Set(env, activity);
        ASSERT_TRUE(AndroidStartup::Run());
    }
    int HarnessInt(const char* method, jobject activity) {
        const jint n = env->CallStaticIntMethod(
            harness, env->GetStaticMethodID(harness, method, "(Lcom/skimball/game/SkimballActivity;)I"), activity);
        Check(method);
        return n;
    }
    bool BackGesture(jobject activity) {
        const jboolean taken = env->CallStaticBooleanMethod(
            harness, env->GetStaticMethodID(harness, "backGesture", "(Lcom/skimball/game/SkimballActivity;)Z"),
            activity);
        Check("backGesture");
        return taken != JNI_FALSE;
    }
    std::vector<int> Haptics(jobject activity) {
        const auto array = static_cast<jintArray>(env->CallStaticObjectMethod(
            harness, env->GetStaticMethodID(harness, "haptics", "(Lcom/skimball/game/SkimballActivity;)[I"), activity));
        Check("haptics");
        if (!array) return {};
        // The elements are copied out, so the array can be released at once. A null array has
        // already returned as an empty list.
        std::vector<int> out(static_cast<size_t>(env->GetArrayLength(array)));
        env->GetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), reinterpret_cast<jint*>(out.data()));
        env->DeleteLocalRef(array);
        return out;
    }

    // Read when the fixture is constructed, before a test can change the platform, so TearDown
    // restores the value from before the test.
    const eng::PlatformKind previousPlatform = eng::Platform::Current();
    JNIEnv* env = nullptr;
    jclass harness = nullptr;
    std::vector<jobject> activities;
    eng::ScopedLogCapture log;
};

// Compared as exact text, so the order of the keys and the absence of spaces count too.
const std::string kInitAnswer = R"({"type":0,"msg":""})";
const std::string kLoginAnswer = R"({"type":2,"msg":""})";

TEST_F(DeviceTest, StartUpInstallsTheBridgeAndEarlyAnswersArriveOnTheGamesFirstCall) {
    // This launch only stores the agreement. The second one runs on the same install and must find
    // it, so the dialog count stays at 1 over both. The drain keeps messages of the first launch
    // out of the checks below.
    Launch();
    Press(true);  // agreed on an earlier launch
    eng::MessageQueue::Drain();

    const jobject activity = Launch();
    EXPECT_EQ(DialogsShown(), 1) << "a stored agreement is not asked again";
    StartUp(activity);
    EXPECT_EQ(AndroidActivity::Installed() != nullptr, true);
    EXPECT_NE(dynamic_cast<SDKInterfaceAndroid*>(&NimboSDKInterface::Instance()), nullptr);
    EXPECT_FALSE(log->Contains("no Android activity installed"));
    EXPECT_EQ(eng::MessageQueue::Pending(), 0u) << "the SDK's start waits for the game";

    // The first call from the game releases the SDK's start, so a single Login brings two answers,
    // the start (type 0) before the login (type 2).
    NimboSDKInterface::Instance().Login();
    EXPECT_EQ(Answers(), (std::vector<std::string>{kInitAnswer, kLoginAnswer}));
    EXPECT_TRUE(NimboSDKInterface::Instance().getVideoFlag());
    NimboSDKInterface::Instance().ShowReward();
    EXPECT_EQ(Answers(), (std::vector<std::string>{R"({"type":7,"msg":"1"})"}));

    // The game reads its assets as files, copied out of the package at launch.
    const std::string relative = "resources/datas/AffixedGolds.txt";
    EXPECT_EQ(eng::Resources::ReadFile(kDeviceFiles + "/assets/" + relative),
              eng::Resources::ReadFile(std::string(SKIMBALL_ASSETS_DIR) + "/" + relative));
}

TEST_F(DeviceTest, TheChannelSdkStartsOnlyAfterTheAgreement) {
    const jobject activity = Launch();
    EXPECT_TRUE(HarnessText("dialogTitle") == u"用户协议与隐私政策");
    const std::u16string text = HarnessText("dialogMessage");
    for (const char16_t* part : {u"《用户协议》", u"《隐私政策》", u"Varlo"})
        EXPECT_NE(text.find(part), std::u16string::npos) << "the publisher texts are shown";
    EXPECT_TRUE(DialogButton(true) == u"同意");
    EXPECT_TRUE(DialogButton(false) == u"不同意");

    // The game starts and asks for a login as usual; nothing reaches the SDK yet.
    StartUp(activity);
    NimboSDKInterface::Instance().Login();
    EXPECT_FALSE(NimboSDKInterface::Instance().getVideoFlag());
    EXPECT_FALSE(NimboSDKInterface::Instance().getIntersFlag());
    EXPECT_TRUE(Answers().empty());

    // Agreeing starts the SDK and then sends the login asked for earlier. The game does not ask
    // again, and the order is the same as with a stored agreement.
    Press(true);
    EXPECT_EQ(Answers(), (std::vector<std::string>{kInitAnswer, kLoginAnswer})) << "the held login is sent";
    EXPECT_TRUE(NimboSDKInterface::Instance().getVideoFlag());
    EXPECT_FALSE(Finishing(activity));
}

TEST_F(DeviceTest, RefusingExplainsClosesAndIsAskedAgainNextLaunch) {
    const jobject activity = Launch();
    StartUp(activity);
    NimboSDKInterface::Instance().Login();
    Press(false);
    EXPECT_TRUE(HarnessText("dialogTitle") == u"无法开始游戏");
    EXPECT_NE(HarnessText("dialogMessage").find(u"无法进行游戏"), std::u16string::npos);
    EXPECT_FALSE(Finishing(activity)) << "the explanation is read first";
    // The same positive button now closes the explanation, not the agreement, and only this second
    // press finishes the activity.
    Press(true);
    EXPECT_TRUE(Finishing(activity));
    EXPECT_TRUE(Answers().empty()) << "the SDK never started";
    EXPECT_FALSE(NimboSDKInterface::Instance().getVideoFlag());

    // Compared with the count so far and not with a fixed number, because the explanation may have
    // been counted as a dialog too.
    const int shown = DialogsShown();
    Launch();
    EXPECT_EQ(DialogsShown(), shown + 1);
    EXPECT_TRUE(HarnessText("dialogTitle") == u"用户协议与隐私政策");
}

TEST_F(DeviceTest, AnswersCarryAnyTextToTheGamesParser) {
    StartUp(Launch());  // binds sendToGame
    // Each text must survive being written as JSON in Java and parsed again in C++: quotes,
    // backslashes, line breaks, control characters and a surrogate pair. The fourth row holds
    // U+0001, U+001F, NUL and x; its length of 4 is given because the NUL would otherwise cut it
    // to 2.
    const std::pair<std::u16string, std::string> texts[] = {
        {u"", ""},
        {u"a\"b\\c/d", "a\"b\\c/d"},
        {u"行\n尾\r\t", "行\n尾\r\t"},
        {std::u16string(u"\u0001\u001f\0x", 4), std::string("\x01\x1f\0x", 4)},
        {u"奖励\U0001F600", "奖励\xF0\x9F\x98\x80"},
    };
    const jmethodID send = env->GetStaticMethodID(harness, "sendAnswer", "(ILjava/lang/String;)V");
    for (const auto& [java, utf8] : texts) {
        const jstring msg = FromU16(env, java);
        env->CallStaticVoidMethod(harness, send, 7, msg);
        Check("sendAnswer");
        env->DeleteLocalRef(msg);
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), 1u);
        std::string error;
        const auto parsed = ParseAndroidMessage(answers[0], &error);
        ASSERT_TRUE(parsed) << answers[0] << ": " << error;
        EXPECT_EQ(parsed->type, 7);
        EXPECT_EQ(parsed->msg, utf8) << answers[0];
    }
}

// Android 13+ sends the back gesture (and the back key) only to a registered callback; it must
// reach the game as the back key does on older versions: SDL's key, the game's Escape, Exit.
TEST_F(DeviceTest, TheBackGestureReachesTheGamesBackHandlingOnce) {
    struct Case {
        int api;
        bool callback;
    };
    // Levels 36 and 33 lie on the side where the callback is registered, 32 just below it. Each
    // round starts from a fresh install with the level set before the launch, so the activity is
    // created under it.
    for (const Case c : {Case{36, true}, Case{33, true}, Case{32, false}}) {
        SCOPED_TRACE("API " + std::to_string(c.api));
        CallHarness("freshInstall");
        env->CallStaticVoidMethod(harness, env->GetStaticMethodID(harness, "setApiLevel", "(I)V"), c.api);
        Check("setApiLevel");
        const jobject activity = Launch();
        Press(true);
        // The resets at the end of a round leave the interface alone, so the bridge to the
        // previous round's activity is dropped here, before StartUp installs the new one.
        NimboSDKInterface::ResetForTests();
        StartUp(activity);
        eng::Platform::Set(eng::PlatformKind::AndroidDevice);
        // Called only so that the manager exists before the key arrives; the result is not needed.
        SDKManager::Instance();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        eng::sdl::EventPump pump{nullptr};
        const eng::gl::HostOverlay overlay;
        eng::Scene& scene = eng::Scene::Current();
        scene.Tick();

        EXPECT_EQ(HarnessInt("backCallbacks", activity), c.callback ? 1 : 0);
        EXPECT_EQ(BackGesture(activity), c.callback) << "older versions keep the back key";
        // One gesture, then three frames, each pumping the events before the scene runs on them.
        // finishCalls must still be 1 at the end, so a key that stayed down or was handled again
        // in a later frame would show.
        for (int frame = 0; frame < 3; ++frame) {
            pump.Pump(scene, overlay);
            scene.Tick();
        }
        EXPECT_EQ(HarnessInt("finishCalls", activity), c.callback ? 1 : 0) << "the channel's exit closes the game";
        // SDL and the game's singletons are taken down in every round, so the next one starts with
        // an empty event queue and a new scene.
        SDL_Quit();
        GlobalObjectManager::Release();
        eng::Scene::ResetForTests();
        SDKManager::ResetForTests();
        eng::Input::ResetForTests();
    }
}

TEST_F(DeviceTest, TheGamesVibrationIsAHapticPulseOfTheActivitysView) {
    const jobject activity = Launch();
    EXPECT_TRUE(Haptics(activity).empty());
    StartUp(activity);
    // Two calls must give exactly two entries, so a pulse that is lost or sent twice fails the
    // comparison.
    eng::Handheld::Vibrate();
    eng::Handheld::Vibrate();
    constexpr int kLongPress = 0;  // HapticFeedbackConstants.LONG_PRESS
    EXPECT_EQ(Haptics(activity), (std::vector<int>{kLongPress, kLongPress}));
    EXPECT_FALSE(log->Contains("vibrat", eng::LogLevel::Error));
}

// Edge to edge, the system reports its bars and a camera cut-out as insets to the window; the
// game's thread reads them through the activity and lays the interface inside them. The
// player's "remove animations" is the game's reduced motion.
TEST_F(DeviceTest, TheWindowsInsetsAndAnimationSettingReachTheGame) {
    const jobject activity = Launch();
    StartUp(activity);
    ASSERT_NE(JniWindow::Installed(), nullptr);
    const auto apply =
        env->GetStaticMethodID(harness, "applyInsets", "(Lcom/skimball/game/SkimballActivity;IIIIIIII)V");
    // Sides run left, top, right, bottom. The result is the larger of bar and cut-out on each
    // side, not their sum: a bar of 80 and a cut-out of 110 at the top give 110. In the API 29 row
    // the top is 100 from the cut-out and the bottom 126 from the bar.
    const struct {
        int api;
        int bars[4], cutout[4];
        eng::ScreenInsets want;
    } cases[] = {
        {36, {0, 96, 0, 144}, {0, 0, 0, 0}, {0, 96, 0, 144}},     // status bar, gesture bar
        {36, {0, 0, 0, 63}, {132, 0, 0, 0}, {132, 0, 0, 63}},     // sideways, the cut-out on the left
        {36, {0, 80, 0, 0}, {0, 110, 0, 0}, {0, 110, 0, 0}},      // a cut-out deeper than the bar
        {29, {0, 72, 0, 126}, {0, 100, 0, 0}, {0, 100, 0, 126}},  // before Android 11's inset types
        {36, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},           // a window with nothing kept
    };
    // Nothing is reset between rows, so each must replace the insets of the one before. The last
    // row shows that they also go back to zero.
    for (const auto& c : cases) {
        env->CallStaticVoidMethod(harness, env->GetStaticMethodID(harness, "setApiLevel", "(I)V"), c.api);
        env->CallStaticVoidMethod(harness, apply, activity, c.bars[0], c.bars[1], c.bars[2], c.bars[3], c.cutout[0],
                                  c.cutout[1], c.cutout[2], c.cutout[3]);
        Check("applyInsets");
        JniWindow::Installed()->Apply();
        EXPECT_EQ(eng::Screen::safeInsets(), c.want) << c.api << " " << c.bars[1] << " " << c.cutout[0];
    }
    const auto scale = env->GetStaticMethodID(harness, "setAnimatorScale", "(Lcom/skimball/game/SkimballActivity;F)V");
    // Only a scale of exactly 0 counts as removed animations; 0.5 is merely faster. The second 0
    // shows that the setting can be switched on again after it was off.
    for (const float s : {0.0f, 1.0f, 0.5f, 0.0f}) {
        env->CallStaticVoidMethod(harness, scale, activity, s);
        Check("setAnimatorScale");
        JniWindow::Installed()->Apply();
        EXPECT_EQ(eng::Accessibility::reducedMotion(), s == 0) << s;
    }
    // Puts the Java-side setting back; TearDown resets only the game's own flag.
    env->CallStaticVoidMethod(harness, scale, activity, 1.0f);
    EXPECT_FALSE(log->Contains("insets", eng::LogLevel::Error));
}

TEST_F(DeviceTest, WithoutAnActivityTheStartUpFailsAndTheSdkOnlyLogs) {
    // The env is valid and only the activity is missing. Run is called directly because StartUp
    // would assert that it succeeds.
    sdl_stub::Set(env, nullptr);
    EXPECT_FALSE(AndroidStartup::Run());
    EXPECT_TRUE(log->Contains("SDL has no activity", eng::LogLevel::Error));
    // The failed start must not leave a half-made Android bridge installed: the instance the game
    // gets is of another type.
    EXPECT_EQ(dynamic_cast<SDKInterfaceAndroid*>(&NimboSDKInterface::Instance()), nullptr);
}

}  // namespace
