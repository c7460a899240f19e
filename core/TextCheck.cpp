#include "core/TextCheck.h"

#include <cstdint>
#include <cstdio>

namespace {

bool Continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence at the start of s, 0 when there is none.
size_t SequenceLength(std::string_view s) {
    const auto at = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = at(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte: no overlong forms, no surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || at(1) < low || at(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!Continuation(at(i))) return 0;
    return length;
}

}  // namespace

std::string WhyNotText(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = SequenceLength(bytes.substr(i));
        if (length == 0) return "not UTF-8 at byte " + std::to_string(i);
        const auto lead = static_cast<uint8_t>(bytes[i]);
        // C0 controls but tab, CR, LF; DEL; and the C1 controls U+0080..U+009F (C2 80..C2 9F).
        const bool control =
            (length == 1 && ((lead < 0x20 && lead != '\t' && lead != '\r' && lead != '\n') || lead == 0x7F)) ||
            (length == 2 && lead == 0xC2 && static_cast<uint8_t>(bytes[i + 1]) < 0xA0);
        if (control) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", length == 1 ? lead : static_cast<uint8_t>(bytes[i + 1]));
            return std::string("control character ") + code + " at byte " + std::to_string(i);
        }
        i += length;
    }
    return "";
}
