#pragma once
// Textures decoded by the browser: the page's loader decodes every packed PNG before the game
// starts (Emscripten's preload plugins); the pixels are read back from its canvas.
#include <filesystem>
#include <optional>

#include "engine/gl/Image.h"

namespace eng::web {

std::optional<gl::RgbaImage> ReadBrowserImage(const std::filesystem::path& file);
// RGBA pixels the page handed over in a malloc'd buffer, taken into an image; frees the buffer.
gl::RgbaImage TakePagePixels(unsigned char* pixels, int width, int height);

}  // namespace eng::web
