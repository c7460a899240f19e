#include "engine/sdl/TtfRasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/sdl/FontLocator.h"

namespace eng::sdl {

namespace {
// Why this file cannot draw the game's labels; empty when it can.
std::string FontProblem(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) return "is not a file";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return std::string("is not a font (") + TTF_GetError() + ")";
    const bool chinese = TTF_GlyphIsProvided(font, 0x4E2D) != 0;  // 中
    TTF_CloseFont(font);
    return chinese ? std::string() : "has no Chinese characters";
}
}  // namespace

TtfRasteriser::TtfRasteriser(const std::string& fontFile) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    std::string file = fontFile;
    if (!file.empty()) {
        const std::string why = FontProblem(file);
        if (!why.empty()) {
            const std::string found = FindChineseFont().value_or("");
            Log::Error("text: --font " + file + " " + why + "; using " +
                       (found.empty() ? std::string("no font") : found) + " instead");
            file = found;
        }
    } else {
        file = FindChineseFont().value_or("");
    }
    if (file.empty()) {
        Log::Error(
            "text: no Chinese font found; install the Debian package fonts-wqy-microhei or pass --font FILE"
            " (labels are drawn as boxes)");
        return;
    }
    fontFile_ = file;
    Log::Debug("text: font " + fontFile_);
}

TtfRasteriser::~TtfRasteriser() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* TtfRasteriser::Font(int pixelSize, bool bold) {
    if (!Available()) return nullptr;
    const std::pair<int, bool> key{pixelSize, bold};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!font)
        Log::Error("text: cannot open " + fontFile_ + ": " + TTF_GetError());
    else
        TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    fonts_[key] = font;
    return font;
}

int TtfRasteriser::Measure(const std::string& utf8, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return -1;
    return w;
}

std::optional<gl::RgbaImage> TtfRasteriser::Render(const std::string& lines, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return std::nullopt;
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), {255, 255, 255, 255}, 0);
    if (!raw) return std::nullopt;  // e.g. only spaces
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return std::nullopt;
    gl::RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4, image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace eng::sdl
