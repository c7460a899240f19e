#pragma once
// Text as textures. Each (text, pixel size, bold, wrap width) is rasterised once in white by the
// host's rasteriser and kept; the label's colour and opacity tint it when drawn, so fades cost
// nothing. A text taller than the band limit is kept as several textures stacked down the page.
// A long text is made a block of lines at a time: its first screen in the first frame that asks,
// then a block in each later frame that draws it, so a tall page shows at once and fills in.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gl/TextAhead.h"
#include "engine/gl/TextBlocks.h"
#include "engine/gl/TextRasteriser.h"
#include "engine/gl/TextureCache.h"

namespace eng::gl {

// One texture of a text, `top` pixels below the text's top.
struct TextBand {
    Texture texture;
    int top = 0;
};

struct TextTexture {
    int width = 0, height = 0;    // the whole text
    std::vector<TextBand> bands;  // top to bottom; none when nothing can be drawn
    bool complete = true;         // false while a long text is still being made
};

class TextCache {
public:
    // A null rasteriser counts as one without a font. No texture is made wider than
    // maxTextureSize (wider text is clipped) nor taller than bandHeight.
    TextCache(std::unique_ptr<TextRasteriser> rasteriser, int maxTextureSize, int bandHeight,
              TextAheadStarter ahead = nullptr);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool Available() const { return rasteriser_ && rasteriser_->Available(); }
    // Texts used since the last call are never dropped: a frame's drawing list may still use them.
    void BeginFrame() {
        frameStart_ = clock_ + 1;
        makingSeconds_ = 0;
        putOff_ = false;
        partial_ = false;
    }
    // Once this many seconds since BeginFrame went into making new texts, further new texts are
    // not made (Get gives none, and putOff() tells) until the budget is lifted (0).
    void SetBudget(double seconds) { budget_ = seconds; }
    bool putOff() const { return putOff_; }
    // A long text used since BeginFrame has blocks still to make: what it shows is not all of it.
    bool partial() const { return partial_; }

    // The textures for this text, wrapped to maxWidth pixels (0: no wrapping); no bands when
    // nothing can be drawn.
    const TextTexture& Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth);
    // While collecting, a text not made yet is not made: Get gives none and notes it. Ending
    // gives the texts noted, in the order asked for (a text asked for twice, twice).
    void BeginCollecting();
    std::vector<TextKey> EndCollecting();
    // Has these texts made ahead where the host can and the rasteriser has a twin (else each is
    // made when first asked for); Get takes each as it comes.
    void MakeAhead(std::vector<TextKey> keys);
    // The worker made or left every text it was given (none given: true).
    bool madeAhead() const { return !ahead_ || ahead_->done(); }
    size_t cachedCount() const { return cache_.size(); }
    // Texts longer than this many bytes, wrapped, are made in blocks.
    static constexpr size_t kLongText = 3000;
    // Rows made at once of a long text: a tall phone screen's worth.
    static constexpr int kFirstRows = 2400;
    // Grows whenever a text's textures are dropped, so its id may come back holding other text.
    uint64_t drops() const { return drops_; }

private:
    void Trim();
    TextTexture Upload(RgbaImage image);
    struct Entry;
    // Adds the next block of a long text below what it already has.
    void MakeBlock(Entry& entry, int pixelSize);
    using Key = TextKey;
    // The text's first blocks (all of a short one), as Get makes them, for the worker.
    static MadeText Make(TextRasteriser& rasteriser, const TextKey& key, int pixelSize);
    // Puts made blocks below what the entry already has.
    void Adopt(Entry& entry, MadeText made);
    // Asked before a text is made: the text to give instead (none while collecting, the made one
    // once it came from the worker), or null to make it here.
    const TextTexture* Collect(const Key& key);
    const TextTexture* TakeAhead(const Key& key);

    struct Entry {
        TextTexture text;
        uint64_t lastUse = 0;
        std::unique_ptr<TextBlocks> rest;  // what a long text has still to make
    };
    std::unique_ptr<TextRasteriser> rasteriser_;
    int maxTextureSize_, bandHeight_;
    std::map<Key, Entry> cache_;
    uint64_t clock_ = 0;
    uint64_t frameStart_ = 0;
    uint64_t drops_ = 0;
    double makingSeconds_ = 0, budget_ = 0;
    bool putOff_ = false;
    bool partial_ = false;
    const TextTexture* (TextCache::*early_)(const Key&) = nullptr;  // Collect, TakeAhead or none
    std::vector<Key> collected_;
    TextTexture none_{};
    TextAheadStarter startAhead_ = nullptr;
    std::unique_ptr<TextAhead> ahead_;  // stopped first, while the rest is whole
};

}  // namespace eng::gl
