#include "engine/web/BrowserText.h"

#include <emscripten.h>

#include "engine/web/BrowserImage.h"

namespace {

// One 2D context, set to the font of the call; the family list prefers the phones' Chinese faces.
// clang-format off
EM_JS(int, skimball_text_measure, (const char* utf8, int pixelSize, int bold), {
    var ctx = Module.skimballTextContext();
    if (!ctx) return -1;
    ctx.font = (bold ? "bold " : "") + pixelSize + "px " + Module.skimballFontFamily;
    return Math.ceil(ctx.measureText(UTF8ToString(utf8)).width);
});
// clang-format on

// A text taller than one 2D canvas can hold (a policy runs to 18,000 rows; browsers limit a
// canvas's height and area, WebKit on phones to 16 M pixels) is drawn a band of lines at a time
// and put together in one image; the shared drawing code then splits it into GPU textures.
// clang-format off
EM_JS(unsigned char*, skimball_text_render, (const char* utf8, int pixelSize, int bold, int* size), {
    var ctx = Module.skimballTextContext();
    if (!ctx) return 0;
    var font = (bold ? "bold " : "") + pixelSize + "px " + Module.skimballFontFamily;
    ctx.font = font;
    var lines = UTF8ToString(utf8).split("\n");
    var lineHeight = Math.ceil(pixelSize * 1.25);
    var width = 0;
    for (var i = 0; i < lines.length; ++i) width = Math.max(width, Math.ceil(ctx.measureText(lines[i]).width));
    var height = lineHeight * lines.length;
    if (width <= 0 || width > 4096 || height <= 0) return 0;
    // Every canvas holds the smallest band: only a taller text needs to know this one's limit.
    var band = height <= 256 ? height : Module.skimballTextBand(width);
    var perBand = Math.max(1, Math.floor(band / lineHeight));
    var out = _malloc(width * height * 4);
    if (!out) return 0;
    var canvas = ctx.canvas;
    for (var first = 0; first < lines.length; first += perBand) {
        var count = Math.min(perBand, lines.length - first);
        var rows = count * lineHeight;
        if (canvas.width != width || canvas.height != rows) {
            canvas.width = width;
            canvas.height = rows;
        }
        ctx.font = font;  // resizing a canvas resets its state
        ctx.clearRect(0, 0, width, rows);
        ctx.fillStyle = "#ffffff";
        ctx.textBaseline = "middle";
        for (var k = 0; k < count; ++k) ctx.fillText(lines[first + k], 0, k * lineHeight + lineHeight / 2);
        HEAPU8.set(ctx.getImageData(0, 0, width, rows).data, out + first * lineHeight * width * 4);
    }
    HEAP32[size >> 2] = width;
    HEAP32[(size >> 2) + 1] = height;
    return out;
});
// clang-format on

// clang-format off
EM_JS(void, skimball_text_init, (), {
    Module.skimballFontFamily = Module.skimballFontFamily ||
        "'PingFang SC', 'Noto Sans CJK SC', 'Source Han Sans SC', 'Microsoft YaHei', 'WenQuanYi Micro Hei', sans-serif";
    Module.skimballTextContext = function() {
        if (!Module.skimballText) {
            var canvas = document.createElement("canvas");
            Module.skimballText = canvas.getContext("2d", {willReadFrequently: true});
        }
        return Module.skimballText;
    };
    // The tallest band of this width that a canvas here really draws and reads back: the
    // limits differ by browser and device and are not reported, so each is tried once.
    Module.skimballTextBands = Module.skimballTextBands || {};
    Module.skimballTextBand = function(width) {
        var known = Module.skimballTextBands[width];
        if (known) return known;
        var band = 256;
        var probe = document.createElement("canvas");
        for (var rows = 4096; rows >= 256; rows /= 2) {
            try {
                probe.width = width;
                probe.height = rows;
                var p = probe.getContext("2d", {willReadFrequently: true});
                if (!p) break;
                p.fillStyle = "#ffffff";
                p.fillRect(width - 1, rows - 1, 1, 1);
                if (p.getImageData(width - 1, rows - 1, 1, 1).data[3] == 255) {
                    band = rows;
                    break;
                }
            } catch (e) { /* too large here: a smaller band */ }
        }
        probe.width = probe.height = 0;
        console.log("skimball: text drawn in bands of " + band + " rows at " + width + " pixels wide");
        return Module.skimballTextBands[width] = band;
    };
});
// clang-format on

}  // namespace

namespace eng::web {

int BrowserText::Measure(const std::string& utf8, int pixelSize, bool bold) {
    skimball_text_init();
    return skimball_text_measure(utf8.c_str(), pixelSize, bold ? 1 : 0);
}

std::optional<gl::RgbaImage> BrowserText::Render(const std::string& lines, int pixelSize, bool bold) {
    skimball_text_init();
    int size[2] = {0, 0};
    unsigned char* pixels = skimball_text_render(lines.c_str(), pixelSize, bold ? 1 : 0, size);
    if (!pixels) return std::nullopt;
    return TakePagePixels(pixels, size[0], size[1]);
}

}  // namespace eng::web
