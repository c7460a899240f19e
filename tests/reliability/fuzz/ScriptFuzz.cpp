// The --script reader: any text gives actions and skipped lines, never a throw, and every line
// that is neither blank nor a comment is either an action or a skipped line with its number.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::Script script = app::ParseScript(text);
    int lastLine = 0;
    for (const app::ScriptAction& a : script.actions) {
        if (a.line <= lastLine) __builtin_trap();  // in file order, one action a line
        lastLine = a.line;
        if (a.at < 0 && a.at != -1) __builtin_trap();
        if (a.verb == app::ScriptVerb::Wait && !(a.seconds >= 0)) __builtin_trap();
    }
    for (const std::string& e : script.errors)
        if (!e.starts_with("line ")) __builtin_trap();
    size_t meant = 0;  // lines that are neither blank nor a comment
    for (std::string_view rest = text; !rest.empty();) {
        const size_t cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') ++meant;
    }
    if (script.actions.size() + script.errors.size() != meant) __builtin_trap();
    return 0;
}
