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
constexpr size_t kMaxCached = 600;
constexpr int kMaxPixelSize = 400;

size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts alone
}

void Release(TextTexture& text) {
    for (TextBand& band : text.bands) glDeleteTextures(1, &band.texture.id);
    text.bands.clear();
}
}  // namespace

TextCache::TextCache(std::unique_ptr<TextRasteriser> rasteriser, int maxTextureSize, int bandHeight)
    : rasteriser_(std::move(rasteriser)),
      maxTextureSize_(std::max(maxTextureSize, 1)),
      bandHeight_(std::clamp(bandHeight, 1, maxTextureSize_)) {}

TextCache::~TextCache() {
    for (auto& [key, e] : cache_) Release(e.text);
}

// Greedy line breaking by code point, so Chinese (which has no spaces) wraps too.
std::string TextCache::Wrap(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (maxWidth <= 0) return utf8;
    std::string out, line;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string cp = utf8.substr(i, n);
        i += n;
        if (cp == "\n") {
            out += line + "\n";
            line.clear();
            continue;
        }
        const std::string candidate = line + cp;
        if (!line.empty() && rasteriser_->Measure(candidate, pixelSize, bold) > maxWidth) {
            out += line + "\n";
            line = cp == " " ? "" : cp;
        } else {
            line = candidate;
        }
    }
    return out + line;
}

const TextTexture& TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (!Available() || utf8.empty()) return none_;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    const Key key{utf8, pixelSize, bold, maxWidth};
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = clock_;
        return it->second.text;
    }
    if (budget_ > 0 && makingSeconds_ >= budget_) {
        putOff_ = true;
        return none_;
    }
    const auto start = std::chrono::steady_clock::now();
    Trim();
    Entry& entry = cache_[key];
    entry.lastUse = clock_;
    if (auto image = rasteriser_->Render(Wrap(utf8, pixelSize, bold, maxWidth), pixelSize, bold);
        image && image->width > 0 && image->height > 0 &&
        image->pixels.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        entry.text = Upload(std::move(*image));
    makingSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return entry.text;
}

TextTexture TextCache::Upload(RgbaImage image) {
    if (image.width > maxTextureSize_) {
        // Only an unwrapped line can get this wide; its start is what matters.
        Log::Error("text: a line " + std::to_string(image.width) + " pixels wide is clipped to " +
                   std::to_string(maxTextureSize_));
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
