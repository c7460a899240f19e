/*
 * Turns a stored value into its type name and its text, which MakePrefsEntry joins with the key
 * into one entry.
 */
#include "engine/PrefsValue.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace eng {

namespace {
std::string FloatText(float f) {
#if !defined(__cpp_lib_to_chars)
    // A standard library without floating-point to_chars (Emscripten's libc++): the shortest %g
    // that reads back.
    char buffer[32];
    // Nine significant digits are enough to tell any two floats apart, so the loop needs no more;
    // 0.1f already stops at precision 1 with "0.1".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buffer, nullptr) == f) break;
    }
    return buffer;
#else
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
#endif
}
}  // namespace

const char* PrefsTypeName(const PrefsValue& value) {
    // The index follows the order of types in PrefsValue; reordering them there would swap these
    // names.
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

PrefsStore::Entry MakePrefsEntry(std::string key, const PrefsValue& value) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
        text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        text = FloatText(*f);
    } else {
        text = std::get<std::string>(value);
    }
    return {std::move(key), PrefsTypeName(value), std::move(text)};
}

}  // namespace eng
