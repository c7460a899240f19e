#pragma once
// Pixels as every host hands them to the drawing code: 8-bit RGBA, rows top first.
#include <cstdint>
#include <vector>

namespace eng::gl {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

}  // namespace eng::gl
