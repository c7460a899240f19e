#include "engine/ui/LineBreak.h"

#include <algorithm>
#include <array>

namespace eng {

namespace {

constexpr std::array<std::string_view, 22> kClosing{"。", "，", "、", "；", "：", "？", "！", "）", "」", "』", "】",
                                                    "》", "〉", "”",  "’",  "…",  "～", ",",  ".",  ";",  ":",  ")"};
constexpr std::array<std::string_view, 9> kOpening{"（", "「", "『", "【", "《", "〈", "“", "‘", "("};

// Start of the code point that ends at `end`.
size_t PreviousStart(const std::string& s, size_t end) {
    size_t i = end - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t FirstEnd(const std::string& s) {
    size_t i = 1;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return std::min(i, s.size());
}

}  // namespace

bool LineBreak::MayNotStartLine(std::string_view cp) {
    return std::find(kClosing.begin(), kClosing.end(), cp) != kClosing.end();
}

bool LineBreak::MayNotEndLine(std::string_view cp) {
    return std::find(kOpening.begin(), kOpening.end(), cp) != kOpening.end();
}

size_t LineBreak::BreakBefore(const std::string& line, std::string_view next) {
    if (line.empty()) return 0;
    const size_t keep = FirstEnd(line);
    size_t at = line.size();
    std::string_view first = next;  // what would begin the next line
    while (at > keep) {
        const size_t prev = PreviousStart(line, at);
        const std::string_view last(line.data() + prev, at - prev);
        if (!MayNotStartLine(first) && !MayNotEndLine(last)) break;
        at = prev;
        first = last;
    }
    // Nothing but the first character would stay and the rule still does not hold: break where
    // the width says; a line of punctuation alone is better than a line beyond its box.
    const std::string_view stays(line.data() + PreviousStart(line, at), at - PreviousStart(line, at));
    if (at == keep && (MayNotStartLine(first) || MayNotEndLine(stays))) return line.size();
    return at;
}

}  // namespace eng
