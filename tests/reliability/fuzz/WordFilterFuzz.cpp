// The word list and the text both come from the fuzzer: the first line of the input is the text,
// the rest the list. Where the list is one the first filter read the same way (UTF-8 text with
// short lines), the masks must be the first filter's, piece for piece.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "login/FilterHelper.h"
#include "tests/login/ReferenceFilter.h"

namespace {

// True when the loader takes every line as it is: no line dropped, nothing refused.
bool TakenAsIs(const std::string& list) {
    if (list.find('\0') != std::string::npos || Utf16ToUtf8(Utf8ToUtf16(list)) != list) return false;
    size_t length = 0;
    for (const char16_t c : Utf8ToUtf16(list)) {
        length = (c == u'\r' || c == u'\n') ? 0 : length + 1;
        if (length > FilterHelper::kMaxWordLength) return false;
    }
    return true;
}

// "" for a result, else the kind of error.
template <class Filter>
std::string Outcome(Filter& filter, std::u16string& masked) {
    try {
        masked = filter.Filter(u'*');
    } catch (const std::out_of_range&) {
        return "out_of_range";  // U+FFFF has no slot; the login panel catches this
    } catch (const eng::ResourceError&) {
        return "resource";  // a refused list; the login panel catches this too
    }
    return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("skimball-fuzz-words-" + std::to_string(getpid()) + ".txt"))
            .string();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string text = input.substr(0, cut);
    const std::string list = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << list;
    }
    FilterHelper filter(path, FilterHelper::DictionaryLoad::EveryCall);
    filter.SourctText(Utf8ToUtf16(text));
    std::u16string masked;
    const std::string error = Outcome(filter, masked);
    if (error.empty() && masked.size() != filter.SourctText().size())
        __builtin_trap();  // masks never change the length
    if (TakenAsIs(list)) {
        reference::FilterHelper first(path);
        first.SourctText(filter.SourctText());
        std::u16string firstMasked;
        if (Outcome(first, firstMasked) != error || firstMasked != masked ||
            first.IllegalWords() != filter.IllegalWords())
            __builtin_trap();
    }
    return 0;
}
