/*
 * Turns a mangled type name into a readable one by walking it with one position that
 * TakeSourceName moves forward. ClassNameOf takes an optional N...E wrapper, a leading St for std,
 * and length-prefixed identifiers; on a mismatch or leftover text it returns its input unchanged.
 */
#include "core/TypeName.h"

#include <cctype>
#include <cstddef>
#include <optional>

namespace {

// One <length><identifier> at `at`, moving `at` past it; nothing when the text is not one.
std::optional<std::string> TakeSourceName(std::string_view text, size_t& at) {
    size_t length = 0, i = at;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        length = length * 10 + static_cast<size_t>(text[i] - '0');
        // Giving up once the length exceeds the text also keeps a long run of digits from
        // overflowing it.
        if (length > text.size()) return std::nullopt;
        ++i;
    }
    if (i == at || length == 0 || length > text.size() - i) return std::nullopt;
    at = i + length;
    const std::string_view name = text.substr(i, length);
    if (name.substr(0, 11) == "_GLOBAL__N_") return "(anonymous namespace)";
    return std::string(name);
}

}  // namespace

std::string ClassNameOf(std::string_view mangled) {
    size_t at = 0;
    std::string out;
    const bool nested = !mangled.empty() && mangled[0] == 'N';
    if (nested) ++at;
    if (mangled.substr(at, 2) == "St") {
        out = "std";
        at += 2;
    }
    // For N4core7SettingE the rounds take "core" and "Setting", then the E ends the loop.
    do {
        const std::optional<std::string> part = TakeSourceName(mangled, at);
        if (!part) return std::string(mangled);
        out += (out.empty() ? "" : "::") + *part;
    } while (nested && at < mangled.size() && mangled[at] != 'E');
    if (nested) {
        if (at >= mangled.size()) return std::string(mangled);
        ++at;  // the closing E
    }
    return at == mangled.size() ? out : std::string(mangled);
}

std::string ClassNameOf(const std::type_info& type) { return ClassNameOf(type.name()); }
