/*
 * Carries calls between C++ and the Java activity in both directions. Outgoing calls go through
 * WithMethod, which gets an environment for the current thread, opens a local frame, looks the
 * method up by name and signature, and runs a lambda that makes the call and checks for an
 * exception. Incoming text arrives in SendToGame, which converts it and posts it to the message
 * queue. Failures end as a log line and a false, null or empty result, with the Java exception
 * cleared, because JNI allows hardly any further call while one is pending.
 */
#include "sdk/jni/JniActivity.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/Log.h"
#include "engine/MessageQueue.h"

namespace {

constexpr const char* kMessageMethod = "ReciveMessageFromHost";
constexpr const char* kMessageSignature = "(ILjava/lang/String;)V";
constexpr const char* kFlagSignature = "()Z";
constexpr const char* kVoidSignature = "()V";

// Strings cross as UTF-16 (NewString, GetStringRegion): Java's "modified UTF-8" differs from
// UTF-8 for NUL and for characters outside the BMP. Bytes that are not UTF-8 and unpaired
// surrogates become U+FFFD rather than failing the call.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; invalid sequences yield U+FFFD and skip one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass the
    // ASCII test below.
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Lead byte: sequence length, its payload bits and the smallest value it may carry.
    size_t length = 0;
    char32_t cp = 0;
    // The minimum exposes overlong forms: a value that would have fitted a shorter sequence falls
    // below it and is rejected at the end.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The caller keeps i below the size, so the subtraction cannot wrap. A sequence cut off by the
    // end of the text costs one byte here, and its remaining bytes are then judged on their own.
    if (text.size() - i < length) {
        ++i;
        return kReplacement;
    }
    // Each continuation byte adds six bits. For E4 BD A0 the lead leaves 4, BD makes it 0x13D and
    // A0 makes it 0x4F60, the code point U+4F60.
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Skipping only the lead lets decoding resume at the byte that broke the sequence, so
            // a valid character right after a damaged one survives.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        // C0 80, the modified UTF-8 form of NUL, ends here: it decodes to 0, below the minimum
        // 0x80. The 80 left over is then invalid as a lead, so the pair yields two U+FFFD.
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

// Appends one code point as one to four bytes. It does not check for surrogates; Utf16ToUtf8
// replaces unpaired ones before calling.
void EncodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two, and an invalid
    // byte gives one.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // A surrogate pair carries the 20 bits left after subtracting 0x10000. U+1F600 leaves
            // 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size: a unit outside ASCII needs more than one byte, and the string then
    // grows.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // increment steps over the low half, which would otherwise be read again as an
            // unpaired surrogate.
            cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            cp = kReplacement;
        }
        EncodeUtf8(cp, out);
    }
    return out;
}

// The JNIEnv of this thread, attaching it for the lifetime of the object when the VM does not
// know it yet (and only then detaching it again).
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        void* env = nullptr;
        // GetEnv only asks and never attaches, which is how an already attached thread is told
        // from one this object must attach. Any other return code leaves env_ null.
        const jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
        if (rc == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (rc == JNI_EDETACHED) {
#ifdef __ANDROID__
            // Android's jni.h declares the first parameter as JNIEnv**, the desktop JDK's as
            // void**, hence the two forms of one call.
            const jint attached = vm_->AttachCurrentThread(&env_, nullptr);
#else
            const jint attached = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr);
#endif
            if (attached == JNI_OK) {
                attachedHere_ = true;
            } else {
                env_ = nullptr;
            }
        }
    }
    ~ThreadEnv() {
        // Detaching a thread that was attached before would invalidate the JNIEnv its earlier
        // callers still hold.
        if (attachedHere_) vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

// The game's main thread stays attached for good, so its local references would pile up:
// every call runs in its own local frame.
class LocalFrame {
public:
    // Reserves room for at least 16 local references. A failed push leaves an exception pending,
    // which WithMethod takes and logs.
    explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == JNI_OK) {}
    ~LocalFrame() {
        // Frees every local reference made since the push. Null means no reference is carried out,
        // so lambdas must hand back plain C++ values.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// Needs a non-null string. The region is copied into our own buffer, so there is nothing to
// release afterwards; the cast relies on jchar and char16_t both being 16 bits wide.
std::string JavaToUtf8(JNIEnv* env, jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

// nullptr (with an exception pending) when the VM cannot make the string.
jstring Utf8ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    // JNI takes the length as a signed jsize, so a longer text is refused before the cast below
    // could change its value.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) return nullptr;
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Clears a pending Java exception and says what it was; "" when none was pending.
std::string TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return "";
    // The throwable has to be fetched before the clear, which forgets it, and the clear has to
    // come before the calls below, which are not allowed while an exception is pending.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    if (!thrown) return text;
    const jclass cls = env->GetObjectClass(thrown);
    const jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
    if (toString) {
        const auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // If toString itself throws or returns null, the default text stands.
        if (described && !env->ExceptionCheck()) text = JavaToUtf8(env, described);
        if (described) env->DeleteLocalRef(described);
    }
    // Describing the exception may itself throw; that one is not worth more than the first.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    return text;
}

// Looks up the activity's method on this thread, inside a local frame, and runs `call` with it;
// false, with a line saying what is `lost`, when the thread, the frame or the method is missing.
template <class Call>
bool WithMethod(JavaVM* vm, jobject activity, const std::string& name, const char* signature, const std::string& lost,
                Call&& call) {
    // Declared before the frame and therefore destroyed after it: the frame must be popped while
    // the thread is still attached.
    const ThreadEnv thread(vm);
    JNIEnv* env = thread.get();
    if (!env) {
        eng::Log::Error("JniActivity: this thread cannot reach the Java VM; " + lost);
        return false;
    }
    const LocalFrame frame(env);
    if (!frame.ok()) {
        eng::Log::Error("JniActivity: out of local references: " + TakeException(env));
        return false;
    }
    const jclass cls = env->GetObjectClass(activity);
    // Looked up anew for each call, so no method ID or class reference has to be kept between
    // calls or threads. A missing method leaves NoSuchMethodError pending, which the log line
    // below takes.
    const jmethodID method = env->GetMethodID(cls, name.c_str(), signature);
    if (!method) {
        eng::Log::Error("JniActivity: no method " + name + signature + ": " + TakeException(env));
        return false;
    }
    return call(env, method);
}

void JNICALL SendToGame(JNIEnv* env, jclass, jstring json) {
    // No C++ exception may cross back into Java.
    try {
        if (!json) {
            eng::Log::Error("sendToGame: null message from the Android side dropped");
            return;
        }
        // The jstring is valid only during this native call, so its text is copied out here.
        // Posting instead of handling it keeps the game's objects off whichever thread Java calls
        // from.
        eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", JavaToUtf8(env, json));
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("sendToGame: message lost: ") + e.what());
    } catch (...) {
        eng::Log::Error("sendToGame: message lost");
    }
}

}  // namespace

std::unique_ptr<JniActivity> JniActivity::Create(JNIEnv* env, jobject activity) {
    if (!env || !activity) {
        eng::Log::Error("JniActivity: no Java activity to talk to");
        return nullptr;
    }
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) {
        eng::Log::Error("JniActivity: no Java VM");
        return nullptr;
    }
    // The caller's reference may be local, valid only on its thread and until its frame ends. A
    // global one outlives both and works from other threads.
    const jobject global = env->NewGlobalRef(activity);
    if (!global) {
        eng::Log::Error("JniActivity: cannot hold the activity: " + TakeException(env));
        return nullptr;
    }
    return std::unique_ptr<JniActivity>(new JniActivity(vm, global));
}

// Takes over the global reference, which the destructor deletes; being private, it leaves Create
// as the way in.
JniActivity::JniActivity(JavaVM* vm, jobject activity) : vm_(vm), activity_(activity) {}

JniActivity::~JniActivity() {
    // The last owner may let go on a thread the VM does not know, so the destructor gets its
    // environment the same way the calls do.
    const ThreadEnv env(vm_);
    if (env.get()) env.get()->DeleteGlobalRef(activity_);
}

void JniActivity::ReciveMessageFromHost(int32_t type, const std::string& msg) {
    const std::string code = std::to_string(type);
    // The result is dropped because the interface returns nothing: a lost message shows only in
    // the log.
    WithMethod(vm_, activity_, kMessageMethod, kMessageSignature, "message " + code + " lost",
               [&](JNIEnv* env, jmethodID method) {
                   const jstring text = Utf8ToJava(env, msg);
                   if (!text) {
                       eng::Log::Error("JniActivity: cannot pass message " + code + ": " + TakeException(env));
                       return false;
                   }
                   env->CallVoidMethod(activity_, method, static_cast<jint>(type), text);
                   // A Java exception does not unwind C++ code; it stays pending until checked, so
                   // each call into Java is followed by this test.
                   if (!env->ExceptionCheck()) return true;
                   eng::Log::Error(std::string("JniActivity: ") + kMessageMethod + "(" + code + ") threw " +
                                   TakeException(env));
                   return false;
               });
}

bool JniActivity::CallBoolMethod(const std::string& name) {
    // Set only after a call that did not throw, so every failure path reads false. The lambda's
    // own result says whether the call worked, not what the flag was.
    bool value = false;
    WithMethod(vm_, activity_, name, kFlagSignature, name + " reads false", [&](JNIEnv* env, jmethodID method) {
        const jboolean result = env->CallBooleanMethod(activity_, method);
        if (env->ExceptionCheck()) {
            eng::Log::Error("JniActivity: " + name + " threw " + TakeException(env));
            return false;
        }
        value = result != JNI_FALSE;
        return true;
    });
    return value;
}

bool JniActivity::CallVoidMethod(const std::string& name) {
    return WithMethod(vm_, activity_, name, kVoidSignature, name + " not called", [&](JNIEnv* env, jmethodID method) {
        env->CallVoidMethod(activity_, method);
        if (!env->ExceptionCheck()) return true;
        eng::Log::Error("JniActivity: " + name + " threw " + TakeException(env));
        return false;
    });
}

std::optional<std::vector<int>> JniActivity::CallIntArrayMethod(const std::string& name) {
    // Stays empty on failure, whereas a Java array of length zero gives a present but empty
    // vector. Callers must check the size as well.
    std::optional<std::vector<int>> values;
    WithMethod(vm_, activity_, name, "()[I", name + " reads nothing", [&](JNIEnv* env, jmethodID method) {
        const auto array = static_cast<jintArray>(env->CallObjectMethod(activity_, method));
        // Tested before the null check, since a throwing call yields no usable array and its
        // exception would otherwise stay pending.
        if (env->ExceptionCheck()) {
            eng::Log::Error("JniActivity: " + name + " threw " + TakeException(env));
            return false;
        }
        if (!array) {
            eng::Log::Error("JniActivity: " + name + " returned null");
            return false;
        }
        std::vector<int> out(static_cast<size_t>(env->GetArrayLength(array)));
        // The region is copied straight into the vector's ints, which is right only while both
        // types have the same size.
        static_assert(sizeof(jint) == sizeof(int));
        env->GetIntArrayRegion(array, 0, static_cast<jsize>(out.size()), reinterpret_cast<jint*>(out.data()));
        env->DeleteLocalRef(array);
        values = std::move(out);
        return true;
    });
    return values;
}

bool JniActivity::RegisterNativeMethods(JNIEnv* env, jclass activityClass) {
    if (!env || !activityClass) {
        eng::Log::Error("JniActivity: no activity class to bind sendToGame on");
        return false;
    }
    // The name and signature must match the Java declaration exactly. SendToGame takes a jclass as
    // its second argument because the Java method is static; an instance method would pass the
    // object.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("sendToGame"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendToGame)},
    };
    if (env->RegisterNatives(activityClass, methods, 1) != JNI_OK) {
        eng::Log::Error("JniActivity: cannot bind sendToGame: " + TakeException(env));
        return false;
    }
    return true;
}
