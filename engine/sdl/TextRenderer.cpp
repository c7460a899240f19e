/*
 * Turns strings into white GL textures and keeps them, so that a repeated label costs one map
 * lookup. The constructor settles on one font file, and Get then goes from cache to font, line
 * wrapping, SDL_ttf surface and upload. Failures are cached as well, as a texture with id 0. Each
 * Get stamps its entry from a running clock, and Trim uses those stamps to drop old entries.
 * Drawing text, trimming and destruction touch GL textures, so they need the GL context current.
 */
#include "engine/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/FontLocator.h"

namespace eng::sdl {

namespace {
constexpr size_t kMaxCached = 600;
constexpr int kMaxPixelSize = 400;

// Tells from the leading bits of the first byte how many bytes the code point takes: 0xE4 is 1110
// 0100, so 0xE4 >> 4 is 0xE and the answer is 3.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts alone
}
// Why this file cannot draw the game's labels; empty when it can.
std::string FontProblem(const std::string& file) {
    // Each test needs the one before it: only a regular file is opened, and only an opened font
    // can be asked for a glyph. One common character stands for the whole script.
    if (!std::filesystem::is_regular_file(file)) return "is not a file";
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return std::string("is not a font (") + TTF_GetError() + ")";
    const bool chinese = TTF_GlyphIsProvided(font, 0x4E2D) != 0;  // 中
    TTF_CloseFont(font);
    return chinese ? std::string() : "has no Chinese characters";
}
}  // namespace

// An unusable given file is replaced by the system's font, not treated as fatal. fontFile_ is set
// only at the very end, so each early return leaves Available() false.
TextRenderer::TextRenderer(const std::string& fontFile) {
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
        Log::Error("text: no Chinese font found; install the Debian package fonts-wqy-microhei or pass --font FILE"
                   " (labels are drawn as boxes)");
        return;
    }
    fontFile_ = file;
    Log::Debug("text: font " + fontFile_);
}

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

// One open font per pixel size, shared by bold and normal. A null from a failed open is stored
// too, so that size is neither tried nor logged again.
TTF_Font* TextRenderer::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!font) Log::Error("text: cannot open " + fontFile_ + ": " + TTF_GetError());
    fonts_[pixelSize] = font;
    return font;
}

// Greedy line breaking by code point, so Chinese (which has no spaces) wraps too.
std::string TextRenderer::Wrap(TTF_Font* font, const std::string& utf8, int maxWidth) {
    if (maxWidth <= 0) return utf8;
    std::string out, line;
    for (size_t i = 0; i < utf8.size();) {
        // The length is cut to what is left, so a sequence broken off at the end of the text is
        // not read past it.
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string cp = utf8.substr(i, n);
        i += n;
        if (cp == "\n") {
            out += line + "\n";
            line.clear();
            continue;
        }
        int w = 0, h = 0;
        const std::string candidate = line + cp;
        // The whole candidate line is measured. With a maxWidth of 50 and characters 20 wide, two
        // make 40 and stay, and the third makes 60 and starts a new line. The test for an empty
        // line lets a character wider than maxWidth stand alone instead of breaking forever.
        if (!line.empty() && TTF_SizeUTF8(font, candidate.c_str(), &w, &h) == 0 && w > maxWidth) {
            out += line + "\n";
            // A space that falls on the break is dropped, so the next line does not start
            // indented.
            line = cp == " " ? "" : cp;
        } else {
            line = candidate;
        }
    }
    return out + line;
}

const Texture& TextRenderer::Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (!Available() || utf8.empty()) return none_;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    const Key key{utf8, pixelSize, bold, maxWidth};
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = clock_;
        return it->second.texture;
    }
    // Trimming comes before the insert, so the new entry cannot be dropped at once. References
    // handed out earlier stay good until their own entry is trimmed, since a map does not move its
    // nodes.
    Trim();
    Entry& entry = cache_[key];
    entry.lastUse = clock_;
    TTF_Font* font = Font(pixelSize);
    if (!font) return entry.texture;
    // The style must be set on each render because the font is shared, and before Wrap because
    // bold text can be wider.
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    const std::string wrapped = Wrap(font, utf8, maxWidth);
    // A wrap length of 0 makes SDL_ttf break only at the line feeds Wrap put in.
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(font, wrapped.c_str(), {255, 255, 255, 255}, 0);
    if (!raw) return entry.texture;  // e.g. only spaces
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return entry.texture;
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row because the surface's pitch may be larger than width * 4, while the image
    // has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4, image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    entry.texture = UploadTexture(image, false);
    return entry.texture;
}

// Counters change text every frame: drop the least recently used half when the cache is full.
void TextRenderer::Trim() {
    if (cache_.size() < kMaxCached) return;
    std::vector<uint64_t> uses;
    uses.reserve(cache_.size());
    for (auto& [k, e] : cache_) uses.push_back(e.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
    // The stamps are all different, as the clock moves on with each use. With 600 entries the cut
    // is the 301st oldest stamp, so 301 go and 299 stay.
    const uint64_t cut = uses[uses.size() / 2];
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.lastUse <= cut) {
            if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
