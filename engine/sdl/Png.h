#pragma once
// PNG files through libpng: textures in, screenshots out. Always 8-bit RGBA, rows top first.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace eng::sdl {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// Empty (with a log line) when the file is missing or not a PNG.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file);
// False (with a log line) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace eng::sdl
