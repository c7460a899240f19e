/*
 * Turns lines of text into white RGBA images whose alpha holds the glyph coverage. The constructor
 * settles on one font file; while that path is empty, measuring and rendering give up early.
 * Measure and Render both go through Glyph, which has Font set the single shared face to the
 * wanted size and style before it draws a glyph it has not kept. A twin takes over only the path,
 * so its face and its kept glyphs are its own.
 */
#include "engine/sdl/TtfRasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/FontLocator.h"

namespace eng::sdl {

namespace {
// Why this file cannot draw the game's labels; empty when it can.
std::string FontProblem(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) return "is not a file";
    // The size is of no matter here: the face is opened only to ask for one glyph and closed
    // again.
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return std::string("is not a font (") + TTF_GetError() + ")";
    const bool chinese = TTF_GlyphIsProvided(font, 0x4E2D) != 0;  // 中
    TTF_CloseFont(font);
    return chinese ? std::string() : "has no Chinese characters";
}
}  // namespace

TtfRasteriser::TtfRasteriser(const std::string& fontFile) : TtfRasteriser(fontFile, {}) {}

TtfRasteriser::TtfRasteriser(const std::string& fontFile, std::shared_future<std::optional<std::string>> systemFont) {
    // Called only when the given file is missing or unusable, so a good font never waits. A valid
    // future blocks here until its lookup ends; the empty one from the constructor above makes the
    // lookup run on this thread.
    auto findFont = [&systemFont] { return systemFont.valid() ? systemFont.get() : FindChineseFont(); };
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    std::string file = fontFile;
    if (!file.empty()) {
        const std::string why = FontProblem(file);
        if (!why.empty()) {
            const std::string found = findFont().value_or("");
            Log::Error("text: --font " + file + " " + why + "; using " +
                       (found.empty() ? std::string("no font") : found) + " instead");
            // May be empty too; the check below then reports that no font is left.
            file = found;
        }
    } else {
        file = findFont().value_or("");
    }
    if (file.empty()) {
        Log::Error(
            "text: no Chinese font found; install the Debian package fonts-wqy-microhei or pass --font FILE"
            " (labels are drawn as boxes)");
        return;
    }
    // Set last, because Available() reads it: each early return above leaves the object without a
    // font.
    fontFile_ = file;
    Log::Debug("text: font " + fontFile_);
}

std::unique_ptr<gl::TextRasteriser> TtfRasteriser::Twin() {
    if (!Available()) return nullptr;
    std::unique_ptr<TtfRasteriser> twin(new TtfRasteriser());
    twin->fontFile_ = fontFile_;
    // Opens the twin's face now, on the calling thread, rather than at its first glyph. It starts
    // at the size last used here, or at 16 while fontKey_ still holds 0.
    if (!twin->Font(fontKey_.first > 0 ? fontKey_.first : 16, false)) return nullptr;
    return twin;
}

TtfRasteriser::~TtfRasteriser() {
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* TtfRasteriser::Font(int pixelSize, bool bold) {
    if (!Available()) return nullptr;
    const std::pair<int, bool> key{pixelSize, bold};
    if (font_ && key == fontKey_) return font_;
    if (!font_) {
        // A file that failed to open is not tried again, so the error is logged once and not for
        // every glyph.
        if (fontFailed_) return nullptr;
        font_ = TTF_OpenFont(fontFile_.c_str(), pixelSize);
        if (!font_) {
            fontFailed_ = true;
            Log::Error("text: cannot open " + fontFile_ + ": " + TTF_GetError());
            return nullptr;
        }
    } else if (key.first != fontKey_.first && TTF_SetFontSize(font_, pixelSize) != 0) {
        Log::Error("text: " + fontFile_ + " has no size " + std::to_string(pixelSize) + ": " + TTF_GetError());
        // The face's size is no longer certain. Size 0 in the key matches no real request, so the
        // next one sets the size again.
        fontKey_ = {};
        return nullptr;
    }
    // Reached after an opening, a new size or a mere change of style; the last skips the resize.
    TTF_SetFontStyle(font_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    fontKey_ = key;
    return font_;
}

namespace {

constexpr size_t kMaxGlyphs = 6000;

// The code points of UTF-8 text; a byte that starts no sequence stands for itself.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t n = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
        // A sequence cut off by the end of the text is taken byte by byte, so the loop never reads
        // past the end.
        if (n == 1 || i + n > utf8.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for n = 3 it is 0x0F. E4 B8 AD gives 0x4, then
        // 0x138, then 0x4E2D.
        char32_t cp = lead & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Gives at least one line: empty text makes one empty line, and "a\n" makes "a" and an empty one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const size_t to = text.find('\n', from);
        lines.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return lines;
        from = to + 1;
    }
}

}  // namespace

const gl::RgbaImage* TtfRasteriser::Glyph(int pixelSize, bool bold, char32_t codePoint) {
    const auto key = std::make_tuple(pixelSize, bold, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.width > 0 ? &it->second : nullptr;
    // Dropping all glyphs ends the life of every pointer returned before, so a caller must be done
    // with one glyph before it asks for the next.
    if (glyphs_.size() >= kMaxGlyphs) glyphs_.clear();
    // The entry exists before the drawing is tried. If that fails, it stays with width 0, and the
    // lookup above then answers null without trying again.
    gl::RgbaImage& image = glyphs_[key];
    TTF_Font* font = Font(pixelSize, bold);
    SDL_Surface* raw =
        font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), {255, 255, 255, 255}) : nullptr;
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!rgba) return nullptr;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    // Copied row by row, since a surface's pitch may be larger than its width times 4, while the
    // image is packed.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4, image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    SDL_FreeSurface(rgba);
    return image.width > 0 ? &image : nullptr;
}

// Adds up the widths of the kept glyphs, just as Render moves its pen, so both agree on a line's
// length. Without a face it returns -1, which differs from the 0 of a text with nothing to draw.
int TtfRasteriser::Measure(const std::string& utf8, int pixelSize, bool bold) {
    if (!Font(pixelSize, bold)) return -1;
    int w = 0;
    for (char32_t cp : CodePoints(utf8))
        if (const gl::RgbaImage* g = Glyph(pixelSize, bold, cp)) w += g->width;
    return w;
}

std::optional<gl::RgbaImage> TtfRasteriser::Render(const std::string& lines, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return std::nullopt;
    const int skip = std::max(TTF_FontLineSkip(font), 1);
    const std::vector<std::string> rows = Lines(lines);
    gl::RgbaImage image;
    for (const std::string& row : rows) image.width = std::max(image.width, Measure(row, pixelSize, bold));
    if (image.width <= 0) return std::nullopt;  // e.g. nothing but line feeds
    image.height = skip * static_cast<int>(rows.size());
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 255);
    // Only alpha starts at zero; the colour stays white even where nothing is drawn, so blending
    // at glyph edges brings in no dark fringe.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        int pen = 0;
        const int top = skip * static_cast<int>(r);
        for (char32_t cp : CodePoints(rows[r])) {
            const gl::RgbaImage* g = Glyph(pixelSize, bold, cp);
            if (!g) continue;
            // Clips to the image, not to the row. With a skip of 20 and two rows, a glyph 24 high
            // keeps all 24 in the first row, reaching 4 into the second, but only 20 in the
            // second.
            const int h = std::min(g->height, image.height - top), w = std::min(g->width, image.width - pen);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t a = g->pixels[(static_cast<size_t>(y) * static_cast<size_t>(g->width) + x) * 4 + 3];
                    uint8_t& to = image.pixels[(static_cast<size_t>(top + y) * image.width + pen + x) * 4 + 3];
                    // The larger coverage wins, so a glyph reaching into the next row is not
                    // erased by the empty pixels of the one drawn there.
                    to = std::max(to, a);
                }
            pen += g->width;
        }
    }
    return image;
}

}  // namespace eng::sdl
