#pragma once
// PNG files through libpng: textures in, screenshots out. Always 8-bit RGBA, rows top first.
#include <filesystem>
#include <optional>

#include "engine/gl/Image.h"

namespace eng::sdl {

using gl::RgbaImage;

// Empty (with a log line) when the file is missing or not a PNG.
std::optional<RgbaImage> ReadPng(const std::filesystem::path& file);
// False (with a log line) when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const RgbaImage& image);

}  // namespace eng::sdl
