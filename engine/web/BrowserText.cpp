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
    if (width <= 0 || width > 4096 || height > 4096) return 0;
    var canvas = ctx.canvas;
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
