// The word list and the text both come from the fuzzer: the first line of the input is the text,
// the rest the list.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "login/FilterHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("skimball-fuzz-words-" + std::to_string(getpid()) + ".txt")).string();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::string text = input.substr(0, cut);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (cut != std::string::npos) out << input.substr(cut + 1);
    }
    FilterHelper filter(path, FilterHelper::DictionaryLoad::EveryCall);
    filter.SourctText(Utf8ToUtf16(text));
    try {
        const std::u16string masked = filter.Filter(u'*');
        if (masked.size() != filter.SourctText().size()) __builtin_trap();  // masks never change the length
    } catch (const std::out_of_range&) {
        // U+FFFF has no slot; the login panel catches this.
    }
    return 0;
}
