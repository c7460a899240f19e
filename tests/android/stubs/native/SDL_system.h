// Desktop stand-in for the Android functions of SDL's SDL_system.h that the game calls.
#pragma once
extern "C" {
void* SDL_AndroidGetJNIEnv(void);
void* SDL_AndroidGetActivity(void);
const char* SDL_AndroidGetInternalStoragePath(void);
}
