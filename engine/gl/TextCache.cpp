#include "engine/gl/TextCache.h"

#include <algorithm>
#include <vector>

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
}  // namespace

TextCache::TextCache(std::unique_ptr<TextRasteriser> rasteriser) : rasteriser_(std::move(rasteriser)) {}

TextCache::~TextCache() {
    for (auto& [key, e] : cache_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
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

const Texture& TextCache::Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (!Available() || utf8.empty()) return none_;
    pixelSize = std::clamp(pixelSize, 4, kMaxPixelSize);
    const Key key{utf8, pixelSize, bold, maxWidth};
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = clock_;
        return it->second.texture;
    }
    Trim();
    Entry& entry = cache_[key];
    entry.lastUse = clock_;
    if (auto image = rasteriser_->Render(Wrap(utf8, pixelSize, bold, maxWidth), pixelSize, bold);
        image && image->width > 0 && image->height > 0)
        entry.texture = UploadTexture(*image, false);
    return entry.texture;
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
            if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
            ++drops_;
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::gl
