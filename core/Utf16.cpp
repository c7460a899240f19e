/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD in place of malformed input and carrying on.
 * Each direction decodes one code point at a time and hands it to the Append helper of the target
 * encoding. Those helpers check nothing: the loops make sure that they get no lone surrogate and
 * nothing above U+10FFFF.
 */
#include "core/Utf16.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // What is left fits in 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, which becomes
    // D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// The lead byte's top bits give the length, and each later byte carries six bits: U+20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Each unit written uses up at least one input byte, so this reservation is enough.
    out.reserve(utf8.size());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The allowed range of the second byte rules out overlongs, surrogates and > U+10FFFF.
        int trailing = 0;
        char32_t cp = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        ++i;
        bool complete = true;
        for (int k = 0; k < trailing; ++k) {
            if (i >= n) {
                complete = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i]);
            if (next < low || next > high) {
                complete = false;
                break;
            }
            // Only the second byte can have a narrowed range; later ones may be anything from 80
            // to BF.
            low = 0x80;
            high = 0xBF;
            cp = (cp << 6) | (next & 0x3F);
            ++i;
        }
        // A sequence cut short gives one replacement for the bytes read so far: E2 82 41 becomes
        // U+FFFD and then "A".
        if (complete) {
            AppendCodePoint(out, cp);
        } else {
            out.push_back(kReplacement);  // the offending byte starts the next round
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // One unit needs at most three bytes, and a surrogate pair makes four from two units.
    out.reserve(utf16.size() * 3);
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = utf16[i];
        // A high surrogate in the last position fails the bounds check and falls through to the
        // replacement.
        if (IsHighSurrogate(unit) && i + 1 < n && IsLowSurrogate(utf16[i + 1])) {
            // Reverses the split in AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(utf16[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}
