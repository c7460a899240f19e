/*
 * Keeps rasterised texts as GL textures, keyed by text, clamped pixel size, weight and wrap width.
 * Get answers from the map if it can; otherwise it asks the early_ hook, which notes the text or
 * takes one made ahead, and only then, budget allowing, rasterises and uploads it. Long texts keep
 * a TextBlocks in their entry, and later calls of Get add blocks to it. BeginFrame has to open
 * each frame, since it resets the time spent and marks which entries Trim must leave alone.
 */
#include "engine/gl/TextCache.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/gl/TextBands.h"

namespace eng::gl {

namespace {
// Reaching this count sets off Trim; it is no hard limit, as entries used in the current frame
// stay.
constexpr size_t kMaxCached = 600;
constexpr int kMaxPixelSize = 400;

// A block of a long text made in a frame that asks for it again: about this many lines, and
// while the frame has spent less than this on new text.
constexpr int kBlockLines = 24;
constexpr double kBlockSeconds = 0.008;

// The entries' textures are freed here and nowhere else, so this has to run before an entry is
// erased.
void Release(TextTexture& text) {
    for (TextBand& band : text.bands) glDeleteTextures(1, &band.texture.id);
    text.bands.clear();
}
}  // namespace

// The limit is raised to at least 1 first, because clamp needs its upper bound no lower than its
// lower one; bandHeight_ relies on maxTextureSize_ being declared before it.
TextCache::TextCache(std::unique_ptr<TextRasteriser> rasteriser, int maxTextureSize, int bandHeight,
                     TextAheadStarter ahead)
    : rasteriser_(std::move(rasteriser)),
      maxTextureSize_(std::max(maxTextureSize, 1)),
      bandHeight_(std::clamp(bandHeight, 1, maxTextureSize_)),
      startAhead_(ahead) {}

TextCache::~TextCache() {
    ahead_.reset();
    for (auto& [key, e] : cache_) Release(e.text);
}

void TextCache::BeginCollecting() {
    early_ = &TextCache::Collect;
    collected_.clear();
}

std::vector<TextKey> TextCache::EndCollecting() {
    // Goes back to the worker's texts if there is a worker, also one that MakeAhead started during
    // collecting.
    early_ = ahead_ ? &TextCache::TakeAhead : nullptr;
    return std::move(collected_);
}

const TextTexture* TextCache::Collect(const Key& key) {
    collected_.push_back(key);
    return &none_;
}

const TextTexture* TextCache::TakeAhead(const Key& key) {
    std::optional<MadeText> made = ahead_->Take(key);
    if (!made) return nullptr;
    // Trimming comes before the insertion: a new entry still has lastUse 0 and would count as the
    // oldest.
    Trim();
    Entry& entry = cache_[key];
    entry.lastUse = clock_;
    Adopt(entry, std::move(*made));
    partial_ = partial_ || entry.rest;
    return &entry.text;
}

// Keys must look as Get builds them, with the pixel size already clamped, or the finished texts
// are never found; those from EndCollecting do.
void TextCache::MakeAhead(std::vector<TextKey> keys) {
    if (!startAhead_ || !Available() || keys.empty()) return;
    std::unique_ptr<TextRasteriser> twin = rasteriser_->Twin();
    if (!twin) return;
    // Captures nothing and calls a static method, so the maker shares no state with the cache,
    // whichever thread runs it.
    ahead_ = startAhead_(std::move(twin), std::move(keys), [](TextRasteriser& rasteriser, const TextKey& key) {
        return Make(rasteriser, key, std::get<1>(key));
    });
    // During collecting, early_ stays on Collect, and EndCollecting switches it over.
    if (ahead_ && !early_) early_ = &TextCache::TakeAhead;
}

namespace {
// Upload reads rows at offsets worked out from width and height, so the buffer must hold exactly 4
// bytes a pixel: 100 x 20 needs 8000.
bool Whole(const std::optional<RgbaImage>& image) {
    return image && image->width > 0 && image->height > 0 &&
           image->pixels.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
}

// The next block of a long text; nullopt for one that draws nothing.
std::optional<RgbaImage> NextBlock(TextBlocks& blocks, TextRasteriser& rasteriser, int pixelSize) {
    // Lines of a block, from the text's size: blocks of about the same height at any scale.
    auto image = blocks.Next(rasteriser, std::max(kBlockLines * 40 / std::max(pixelSize, 1), 4));
    // At 40 pixels a block has 24 lines, at 80 it has 12; at 400 the division gives 2, raised to
    // 4.
    return Whole(image) ? std::move(image) : std::nullopt;
}
}  // namespace

MadeText TextCache::Make(TextRasteriser& rasteriser, const TextKey& key, int pixelSize) {
    const auto& [utf8, size, bold, maxWidth] = key;
    MadeText made;
    if (maxWidth > 0 && utf8.size() > kLongText) {
        made.rest = std::make_unique<TextBlocks>(utf8, pixelSize, bold, maxWidth);
        // Ends even if no block draws anything and height stays 0, because every call uses up
        // lines until done().
        for (int height = 0; made.rest && height < kFirstRows;) {
            if (auto image = NextBlock(*made.rest, rasteriser, pixelSize)) {
                height += image->height;
                made.blocks.push_back(std::move(*image));
            }
            if (made.rest->done()) made.rest.reset();
        }
    } else if (auto image = rasteriser.Render(WrapText(rasteriser, utf8, pixelSize, bold, maxWidth), pixelSize, bold);
               Whole(image)) {
        made.blocks.push_back(std::move(*image));
    }
    return made;
}

void TextCache::Adopt(Entry& entry, MadeText made) {
    for (RgbaImage& image : made.blocks) {
        // Band tops count from their own block, so they are shifted by the height so far: on a
        // text 1000 rows high, a band at 512 lands at 1512.
        const int top = entry.text.height;
        TextTexture block = Upload(std::move(image));
        for (TextBand& band : block.bands) entry.text.bands.push_back({band.texture, top + band.top});
        entry.text.width = std::max(entry.text.width, block.width);
        entry.text.height += block.height;
    }
    // What is left goes on in MakeBlock with the cache's own rasteriser, no longer the twin.
    entry.rest = std::move(made.rest);
    entry.text.complete = !entry.rest;
}

const TextTexture& TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (!Available() || utf8.empty()) return none_;
    // Clamped before the key is built, so sizes 400 and 500 share one entry.
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    const Key key{utf8, pixelSize, bold, maxWidth};
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        Entry& e = it->second;
        e.lastUse = clock_;
        // At most one block per call. The time is shared with new texts: if those took 8 ms this
        // frame, the long text waits for a later one.
        if (e.rest && makingSeconds_ < kBlockSeconds) {
            const auto start = std::chrono::steady_clock::now();
            MakeBlock(e, pixelSize);
            makingSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        partial_ = partial_ || e.rest;
        return e.text;
    }
    // Collecting, or made ahead: only the upload is left, whatever the budget.
    if (early_)
        if (const TextTexture* text = (this->*early_)(key)) return *text;
    // Tested before the work, so one text may overrun: with a budget of 4 ms and texts of 3 ms,
    // the first two are made and the third is put off. No entry is added, so a later call tries
    // again.
    if (budget_ > 0 && makingSeconds_ >= budget_) {
        putOff_ = true;
        return none_;
    }
    const auto start = std::chrono::steady_clock::now();
    Trim();
    // The entry stays even when nothing could be drawn, so a failing text is not rasterised again
    // until Trim drops it.
    Entry& entry = cache_[key];
    entry.lastUse = clock_;
    if (maxWidth > 0 && utf8.size() > kLongText) {
        entry.rest = std::make_unique<TextBlocks>(utf8, pixelSize, bold, maxWidth);
        entry.text.complete = false;
        while (entry.rest && entry.text.height < kFirstRows) MakeBlock(entry, pixelSize);
    } else if (auto image =
                   rasteriser_->Render(WrapText(*rasteriser_, utf8, pixelSize, bold, maxWidth), pixelSize, bold);
               Whole(image)) {
        entry.text = Upload(std::move(*image));
    }
    makingSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    partial_ = partial_ || entry.rest;
    return entry.text;
}

// Needs entry.rest set. The end is tested even when the block drew nothing, or a text whose last
// block is blank would never be complete.
void TextCache::MakeBlock(Entry& entry, int pixelSize) {
    if (auto image = NextBlock(*entry.rest, *rasteriser_, pixelSize)) {
        const int top = entry.text.height;
        TextTexture block = Upload(std::move(*image));
        for (TextBand& band : block.bands) entry.text.bands.push_back({band.texture, top + band.top});
        entry.text.width = std::max(entry.text.width, block.width);
        entry.text.height += block.height;
    }
    if (entry.rest->done()) {
        entry.rest.reset();
        entry.text.complete = true;
    }
}

TextTexture TextCache::Upload(RgbaImage image) {
    if (image.width > maxTextureSize_) {
        // Only an unwrapped line can get this wide; its start is what matters.
        Log::Error("text: a line " + std::to_string(image.width) + " pixels wide is clipped to " +
                   std::to_string(maxTextureSize_));
        // Packs the rows in place. Each moves towards the front, so going from the top never
        // overwrites one still to be read: at 5000 pixels cut to 4096, row 1 moves from byte 20000
        // to 16384.
        const auto from = static_cast<size_t>(image.width) * 4, to = static_cast<size_t>(maxTextureSize_) * 4;
        for (size_t y = 0; y < static_cast<size_t>(image.height); ++y)
            std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y * from), to,
                        image.pixels.begin() + static_cast<ptrdiff_t>(y * to));
        image.pixels.resize(to * static_cast<size_t>(image.height));
        image.width = maxTextureSize_;
    }
    TextTexture text{image.width, image.height, {}};
    const std::vector<BandSpan> spans = SplitBands(image.height, bandHeight_);
    if (spans.size() == 1) {
        text.bands.push_back({UploadTexture(image, false), 0});
        return text;
    }
    // Taken after the clipping, so it matches the packed rows.
    const size_t row = static_cast<size_t>(image.width) * 4;
    RgbaImage part;
    part.width = image.width;
    for (const BandSpan& span : spans) {
        part.height = span.height;
        const auto first = image.pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(span.top) * row);
        part.pixels.assign(first, first + static_cast<ptrdiff_t>(static_cast<size_t>(span.height) * row));
        text.bands.push_back({UploadTexture(part, false), span.top});
    }
    return text;
}

// Counters change text every frame: drop the least recently used half when the cache is full.
void TextCache::Trim() {
    if (cache_.size() < kMaxCached) return;
    std::vector<uint64_t> uses;
    uses.reserve(cache_.size());
    for (auto& [k, e] : cache_) uses.push_back(e.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
    // Each use has its own clock value, so with uses 1 to 600 the median is 301 and 301 entries
    // go. If the frame began at 250, the cut falls to 249, and if every entry was used this frame,
    // none goes. Before the first BeginFrame, 0 - 1 wraps to the largest value and the median
    // decides.
    const uint64_t cut = std::min(uses[uses.size() / 2], frameStart_ - 1);
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.lastUse <= cut) {
            Release(it->second.text);
            ++drops_;
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
