#pragma once
// Text through SDL_ttf. Each (text, pixel size, bold, wrap width) is rendered once in white and
// kept as a texture; the label's colour and opacity tint it when drawn, so fades cost nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/sdl/TextureCache.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class TextRenderer {
public:
    // fontFile empty: look one up. Without a usable font, Available() is false and nothing draws.
    explicit TextRenderer(const std::string& fontFile);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Available() const { return !fontFile_.empty(); }
    const std::string& fontFile() const { return fontFile_; }

    // The texture for this text, wrapped to maxWidth pixels (0: no wrapping); id 0 when nothing
    // can be drawn.
    const Texture& Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth);
    size_t cachedCount() const { return cache_.size(); }

private:
    TTF_Font* Font(int pixelSize);
    std::string Wrap(TTF_Font* font, const std::string& utf8, int maxWidth);
    void Trim();

    using Key = std::tuple<std::string, int, bool, int>;
    struct Entry {
        Texture texture;
        uint64_t lastUse = 0;
    };
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> cache_;
    uint64_t clock_ = 0;
    Texture none_{};
};

}  // namespace eng::sdl
