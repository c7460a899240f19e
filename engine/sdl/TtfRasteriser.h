#pragma once
// The desktop's text: SDL_ttf with a Chinese font found through fontconfig (or given). Each glyph
// is drawn once by SDL_ttf and kept, and lines are laid from the kept glyphs: SDL_ttf's own cache
// holds few glyphs and would draw a page of Chinese almost glyph by glyph anew.
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/gl/TextRasteriser.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class TtfRasteriser : public gl::TextRasteriser {
public:
    // fontFile empty: look one up. Without a usable font, Available() is false and nothing draws.
    explicit TtfRasteriser(const std::string& fontFile);
    // The same, with the system's font looked up already, or still being looked up (the lookup
    // reads the whole font configuration: it can run while the window opens).
    TtfRasteriser(const std::string& fontFile, std::shared_future<std::optional<std::string>> systemFont);
    ~TtfRasteriser() override;
    TtfRasteriser(const TtfRasteriser&) = delete;
    TtfRasteriser& operator=(const TtfRasteriser&) = delete;

    bool Available() const override { return !fontFile_.empty(); }
    int Measure(const std::string& utf8, int pixelSize, bool bold) override;
    std::optional<gl::RgbaImage> Render(const std::string& lines, int pixelSize, bool bold) override;
    // The same font in a face of its own, opened here (FreeType opens faces one thread at a time;
    // each face then serves its own thread).
    std::unique_ptr<gl::TextRasteriser> Twin() override;

private:
    TtfRasteriser() = default;
    TTF_Font* Font(int pixelSize, bool bold);
    // White with coverage in alpha, as wide as the glyph advances; null when the font has none.
    const gl::RgbaImage* Glyph(int pixelSize, bool bold, char32_t codePoint);

    std::string fontFile_;
    std::map<std::tuple<int, bool, char32_t>, gl::RgbaImage> glyphs_;
    // One face for every size and style, set as each asks: the glyphs are kept above, and a face
    // opened per size would read the font's tables and hint its script anew each time.
    TTF_Font* font_ = nullptr;
    std::pair<int, bool> fontKey_;  // the size and style font_ is set to
    bool fontFailed_ = false;
};

}  // namespace eng::sdl
