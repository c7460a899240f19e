/*
 * Converts between PNG files and packed RGBA pictures in memory through libpng's simplified API.
 * Reading takes the header first, sizes the pixel buffer from it and then decodes into that
 * buffer; writing checks the buffer against the stated size before it opens the output. Both log
 * what went wrong and report failure through their return value.
 */
#include "engine/sdl/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/Log.h"

namespace eng::sdl {

namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Error("png: cannot read " + file.string() + ": " + image.message);
        return std::nullopt;
    }
    // Must be set between the two read calls: PNG_IMAGE_SIZE and the decoder both go by it, so a 2
    // x 3 picture gets 2 * 3 * 4 = 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        Log::Error("png: broken file " + file.string() + ": " + image.message);
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& img) {
    // libpng is not told how long the buffer is, so a short one would be read past its end.
    // Checking first also keeps fopen from emptying an existing file for nothing.
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
        Log::Error("png: no picture to write to " + file.string());
        return false;
    }
    File f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        Log::Error("png: cannot open " + file.string() + " for writing");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(img.width);
    image.height = static_cast<png_uint_32>(img.height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_stdio(&image, f.get(), 0, img.pixels.data(), 0, nullptr)) {
        Log::Error("png: writing " + file.string() + " failed: " + image.message);
        return false;
    }
    return true;
}

}  // namespace eng::sdl
