#pragma once
// Text as textures. Each (text, pixel size, bold, wrap width) is rasterised once in white by the
// host's rasteriser and kept; the label's colour and opacity tint it when drawn, so fades cost
// nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/gl/TextRasteriser.h"
#include "engine/gl/TextureCache.h"

namespace eng::gl {

class TextCache {
public:
    // A null rasteriser counts as one without a font.
    explicit TextCache(std::unique_ptr<TextRasteriser> rasteriser);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool Available() const { return rasteriser_ && rasteriser_->Available(); }
    // Texts used since the last call are never dropped: a frame's drawing list may still use them.
    void BeginFrame() { frameStart_ = clock_ + 1; }

    // The texture for this text, wrapped to maxWidth pixels (0: no wrapping); id 0 when nothing
    // can be drawn.
    const Texture& Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth);
    size_t cachedCount() const { return cache_.size(); }
    // Grows whenever a texture is dropped, so its id may come back holding other text.
    uint64_t drops() const { return drops_; }

private:
    std::string Wrap(const std::string& utf8, int pixelSize, bool bold, int maxWidth);
    void Trim();

    using Key = std::tuple<std::string, int, bool, int>;
    struct Entry {
        Texture texture;
        uint64_t lastUse = 0;
    };
    std::unique_ptr<TextRasteriser> rasteriser_;
    std::map<Key, Entry> cache_;
    uint64_t clock_ = 0;
    uint64_t frameStart_ = 0;
    uint64_t drops_ = 0;
    Texture none_{};
};

}  // namespace eng::gl
