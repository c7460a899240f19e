#pragma once
// The small pieces every reader of the game's comma-separated text resources needs.
#include <optional>
#include <string_view>
#include <vector>

namespace datatext {

bool IsSpace(char c);
std::string_view Trim(std::string_view s);
std::string_view TrimEnd(std::string_view s);
// Every piece between separators, empty ones included; one piece for a text without any.
std::vector<std::string_view> Split(std::string_view s, char separator);
// A decimal int with an optional sign and white space around it; nothing for anything else.
std::optional<int> ParseInt(std::string_view s);

}  // namespace datatext
