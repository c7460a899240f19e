#pragma once
// The one JSON reader for text from outside the program (the Android side's messages, data
// assets). Copying, comparing and printing a JSON value recurse once per level of nesting, so
// the input may not choose the depth: deeper text is refused while it is read, before anything
// is built.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Objects and arrays inside one another, the outermost included. Game data nests a few levels.
inline constexpr int kJsonMaxDepth = 32;

// The parsed value, or a discarded one (is_discarded()) when the text is not JSON or nests
// deeper than maxDepth; then *error (if given) says which.
nlohmann::json ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth);

// What a value is, for refusals that must not print the value: "an array", "a string of 5 bytes".
std::string JsonKind(const nlohmann::json& value);

}  // namespace eng
