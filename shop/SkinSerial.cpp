/*
 * Parses the skin table into records that already exist. Matching is by position: the first line
 * is a header, the next fills skins[0], and the id column is never read. Reading stops at the
 * first bad line, so the filled records are always an unbroken run from the start, and its length
 * is returned.
 */
#include "shop/SkinSerial.h"

#include <charconv>
#include <climits>
#include <optional>

#include "engine/Log.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int> ParseInt(std::string_view column) {
    column = Trim(column);
    int value = 0;
    // Trimming first lets "25\r" from a CRLF file pass, since from_chars skips no whitespace. The
    // end check refuses "12abc".
    const auto [end, error] = std::from_chars(column.data(), column.data() + column.size(), value);
    if (column.empty() || error != std::errc() || end != column.data() + column.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = line.find(separator);
        // Empty parts are kept: "a,,b" gives three. Even empty text gives one part, so front() on
        // the result exists.
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return parts;
        line.remove_prefix(at + 1);
    }
}

}  // namespace

int ReadSkinData(std::string_view text, std::vector<SkinSerial>& skins) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    const auto lines = Split(text, '\n');
    if (lines.front().empty()) return 0;  // not even a header

    int filled = 0;
    for (size_t i = 0; i < skins.size() && i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i + 1];
        if (line.empty()) break;
        const auto columns = Split(line, ',');
        std::optional<int> price, speed, gold;
        if (columns.size() >= 4) {
            price = ParseInt(columns[1]);
            speed = ParseInt(columns[2]);
            gold = ParseInt(columns[3]);
        }
        // The lower bound on speed keeps the subtraction of 17 below from overflowing.
        if (!price || !speed || !gold || *speed < INT_MIN + 17) {
            eng::Log::Error("skinData line " + std::to_string(i + 1) + " is not \"id,price,speed,gold\": \"" +
                            std::string(line) + "\"; skins from " + std::to_string(i) + " keep their defaults");
            break;
        }
        skins[i].price = *price;
        // A 42 in the table becomes a speed of 25.
        skins[i].speed = *speed - 17;
        skins[i].awardGold = *gold;
        ++filled;
    }
    return filled;
}
