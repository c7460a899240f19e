#pragma once
// The two functions of SDL's Android port that the start-up step needs. On the device they come
// from SDL; the desktop tests link their own definitions.
#ifdef __ANDROID__
#include <SDL_system.h>
#else
extern "C" {
void* SDL_AndroidGetJNIEnv(void);
void* SDL_AndroidGetActivity(void);
}
#endif
