#include "engine/web/BrowserImage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"

namespace {

// clang-format off
EM_JS(unsigned char*, skimball_preloaded_image, (const char* path, int* size), {
    var images = Module["preloadedImages"] || {};
    var canvas = images[UTF8ToString(path)];
    if (!canvas || !canvas.getContext || canvas.width == 0 || canvas.height == 0) return 0;
    var ctx = canvas.getContext("2d");
    if (!ctx) return 0;
    var pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    var out = _malloc(pixels.length);
    if (!out) return 0;
    HEAPU8.set(pixels, out);
    HEAP32[size >> 2] = canvas.width;
    HEAP32[(size >> 2) + 1] = canvas.height;
    return out;
});
// clang-format on

}  // namespace

namespace eng::web {

std::optional<gl::RgbaImage> ReadBrowserImage(const std::filesystem::path& file) {
    int size[2] = {0, 0};
    unsigned char* pixels = skimball_preloaded_image(file.c_str(), size);
    if (!pixels) {
        Log::Error("texture: " + file.string() + " was not decoded by the page");
        return std::nullopt;
    }
    return TakePagePixels(pixels, size[0], size[1]);
}

gl::RgbaImage TakePagePixels(unsigned char* pixels, int width, int height) {
    gl::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::free(pixels);
    return image;
}

}  // namespace eng::web
