// The command line: the input is the arguments, separated by NUL bytes. Parsing never fails hard,
// every value taken lies in its range, a path is one of the arguments as given, and an argument
// that is no option is reported.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!input.empty() && args.size() < 256) {
        const size_t cut = input.find('\0');
        args.emplace_back(input.substr(0, cut));
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    }
    const app::ParsedOptions parsed = app::ParseOptions(args);
    const app::AppOptions& o = parsed.options;
    if (o.autoplay < 0 || o.autoplay > 100000000) __builtin_trap();
    if (o.frames < -1 || o.frames > 100000000) __builtin_trap();
    if (o.rssEvery < 0 || o.rssEvery > 100000000) __builtin_trap();
    if (o.width < 64 || o.width > 8192 || o.height < 64 || o.height > 8192) __builtin_trap();
    for (const std::string* path : {&o.script, &o.screenshot, &o.prefs, &o.log, &o.font, &o.assets, &o.journal})
        if (!path->empty() && std::find(args.begin(), args.end(), *path) == args.end()) __builtin_trap();
    if (!args.empty() && !args.front().starts_with("-") && parsed.errors.empty()) __builtin_trap();
    (void)app::Usage();
    return 0;
}
