#include "engine/PrefsValue.h"

#include <charconv>

namespace eng {

const char* PrefsTypeName(const PrefsValue& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "string";
    }
}

PrefsStore::Entry MakePrefsEntry(std::string key, const PrefsValue& value) {
    std::string text;
    if (const int* i = std::get_if<int>(&value)) {
        text = std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *f);
        text.assign(buffer, result.ptr);
    } else {
        text = std::get<std::string>(value);
    }
    return {std::move(key), PrefsTypeName(value), std::move(text)};
}

}  // namespace eng
