// Text through the browser's own fonts: a 2D canvas draws each string in white, the pixels come
// back as RGBA and become a texture. A phone's system font covers Chinese, so the page ships none.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/TextRenderer.h"

namespace {

// Draws utf8 white on transparent, wrapped greedily by code point at maxWidth (0: no wrapping);
// returns malloc'd RGBA pixels and their size, or 0.
EM_JS(unsigned char*, skimball_raster_text, (const char* utf8, int pixelSize, int bold, int maxWidth, int* size), {
    var text = UTF8ToString(utf8);
    var canvas = Module.skimballTextCanvas;
    if (!canvas) {
        canvas = Module.skimballTextCanvas = document.createElement("canvas");
    }
    var ctx = canvas.getContext("2d", {willReadFrequently: true});
    if (!ctx) return 0;
    var font = (bold ? "bold " : "") + pixelSize + "px " + (Module.skimballFontFamily || "sans-serif");
    ctx.font = font;
    var lines = [];
    var paragraphs = text.split("\n");
    for (var p = 0; p < paragraphs.length; ++p) {
        var chars = Array.from(paragraphs[p]);
        var line = "";
        for (var i = 0; i < chars.length; ++i) {
            var candidate = line + chars[i];
            if (maxWidth > 0 && line.length > 0 && ctx.measureText(candidate).width > maxWidth) {
                lines.push(line);
                line = chars[i] == " " ? "" : chars[i];
            } else {
                line = candidate;
            }
        }
        lines.push(line);
    }
    var lineHeight = Math.ceil(pixelSize * 1.25);
    var width = 1;
    for (var j = 0; j < lines.length; ++j) width = Math.max(width, Math.ceil(ctx.measureText(lines[j]).width));
    var height = lineHeight * lines.length;
    if (width > 4096 || height > 4096) return 0;
    canvas.width = width;
    canvas.height = height;
    ctx.font = font;  // resizing a canvas resets its state
    ctx.clearRect(0, 0, width, height);
    ctx.fillStyle = "#ffffff";
    ctx.textBaseline = "middle";
    for (var k = 0; k < lines.length; ++k) ctx.fillText(lines[k], 0, k * lineHeight + lineHeight / 2);
    var pixels = ctx.getImageData(0, 0, width, height).data;
    var out = _malloc(pixels.length);
    if (!out) return 0;
    HEAPU8.set(pixels, out);
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    return out;
});

constexpr size_t kMaxCached = 600;
constexpr int kMaxPixelSize = 400;

}  // namespace

namespace eng::sdl {

// The desktop's text cache and its interface, with the browser drawing the glyphs.
TextRenderer::TextRenderer(const std::string&) : fontFile_("browser") { Log::Debug("text: the browser's fonts"); }

TextRenderer::~TextRenderer() {
    for (auto& [key, e] : cache_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
}

const Texture& TextRenderer::Get(const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (utf8.empty()) return none_;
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
    int size[2] = {0, 0};
    unsigned char* pixels = skimball_raster_text(utf8.c_str(), pixelSize, bold ? 1 : 0, maxWidth, size);
    if (!pixels) return entry.texture;
    RgbaImage image;
    image.width = size[0];
    image.height = size[1];
    image.pixels.assign(pixels, pixels + static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * 4);
    std::free(pixels);
    entry.texture = UploadTexture(image, false);
    return entry.texture;
}

void TextRenderer::Trim() {
    if (cache_.size() < kMaxCached) return;
    std::vector<uint64_t> uses;
    uses.reserve(cache_.size());
    for (auto& [k, e] : cache_) uses.push_back(e.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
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
