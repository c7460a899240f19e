#pragma once
// Finds a font that can draw Chinese through fontconfig.
#include <optional>
#include <string>

namespace eng::sdl {

// The file of the first installed font among WenQuanYi Micro Hei and Noto Sans CJK that really
// holds CJK glyphs; empty when there is none.
std::optional<std::string> FindChineseFont();

}  // namespace eng::sdl
