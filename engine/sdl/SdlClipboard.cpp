/*
 * Both calls finish before they return: each callback runs inside the call, a failed copy arrives
 * as false, and a null clipboard text arrives as an empty string.
 */
#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/Log.h"

namespace eng::sdl {

void SdlClipboard::Copy(const std::string& text, std::function<void(bool)> done) {
    const bool ok = SDL_SetClipboardText(text.c_str()) == 0;
    if (!ok) Log::Error(std::string("clipboard: cannot copy: ") + SDL_GetError());
    done(ok);
}

void SdlClipboard::Paste(std::function<void(const std::string&)> done) {
    char* text = SDL_GetClipboardText();  // "" when empty; always to be freed
    const std::string got = text ? text : "";
    SDL_free(text);
    done(got);
}

}  // namespace eng::sdl
