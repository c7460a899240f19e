// Desktop stand-in for the part of the NDK's <android/log.h> the game calls.
#pragma once
enum { ANDROID_LOG_DEBUG = 3, ANDROID_LOG_ERROR = 6 };
extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
