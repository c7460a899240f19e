/*
 * Cuts and parses text through views into the caller's buffer, which must outlive the pieces
 * returned.
 */
#include "core/TextTable.h"

#include <charconv>

namespace datatext {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return TrimEnd(s);
}

std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = s.find(separator);
        // For the last piece at is npos and substr takes the rest, so "a,,b" gives "a", "" and
        // "b".
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

std::optional<int> ParseInt(std::string_view s) {
    s = Trim(s);
    // from_chars accepts a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12x" stops at the x, and a number too large for int sets
    // error.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace datatext
