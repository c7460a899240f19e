// Desktop stand-in for what the game uses of SDL's SDL_main.h on Android: main is renamed.
#pragma once
#define main SDL_main
extern "C" int SDL_main(int argc, char* argv[]);
