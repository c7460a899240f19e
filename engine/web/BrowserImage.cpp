/*
 * Copies an image the page has already decoded into an RgbaImage. The script side looks the pixels
 * up by path, copies them into a malloc'd buffer on the WebAssembly heap and reports width and
 * height through size. TakePagePixels then copies that buffer and frees it, so the caller must not
 * touch it afterwards.
 */
#include "engine/web/BrowserImage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Log.h"

namespace {

// clang-format off
EM_JS(unsigned char*, skimball_preloaded_image, (const char* path, int* size), {
    var name = UTF8ToString(path);
    var image = (Module["skimballPixels"] || {})[name];
    if (!image) {
        // Without ready pixels under this name, they are read back from the preloaded canvas; an
        // empty one counts as not decoded.
        var canvas = (Module["preloadedImages"] || {})[name];
        if (!canvas || !canvas.getContext || canvas.width == 0 || canvas.height == 0) return 0;
        var ctx = canvas.getContext("2d");
        if (!ctx) return 0;
        image = {width: canvas.width, height: canvas.height, data: ctx.getImageData(0, 0, canvas.width, canvas.height).data};
    }
    var out = _malloc(image.data.length);
    if (!out) return 0;
    HEAPU8.set(image.data, out);
    HEAP32[size >> 2] = image.width;
    HEAP32[(size >> 2) + 1] = image.height;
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
    // Four bytes per pixel, so 2 by 3 pixels take 24 bytes; widening before multiplying keeps the
    // product out of int.
    image.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::free(pixels);
    return image;
}

}  // namespace eng::web
