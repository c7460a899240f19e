/*
 * Splits the query at each '&' and each pair at its first '=' before decoding, so an escaped %26
 * or %3D stays part of its key or value.
 */
#include "app/PageQuery.h"

#include <cctype>

namespace app {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Form decoding: '+' is a space, %XX a byte; a '%' without two hex digits stays as it is.
std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            // %2B gives 2 * 16 + 11 = 43, a plus sign, which goes straight to the output and is
            // not turned into a space.
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

PageQuery ParsePageQuery(std::string_view s) {
    PageQuery q;
    if (!s.empty() && s[0] == '?') s.remove_prefix(1);
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('&', start);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view pair = s.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string key = Decode(pair.substr(0, eq));
        // A bare "dev" gets the value 1; "dev=" gets an empty one, which also differs from 0 and
        // so turns the option on.
        const std::string value = eq == std::string_view::npos ? "1" : Decode(pair.substr(eq + 1));
        if (key == "autopilot") {
            q.autopilot = value != "0";
        } else if (key == "seed" || key == "sdk" || key == "sim-fault") {
            // A repeated key adds another name and value in query order, while a repeated
            // autopilot keeps only its last value.
            q.args.push_back("--" + key);
            q.args.push_back(value);
        } else if (key == "dev") {
            if (value != "0") q.args.push_back("--dev");
        } else {
            q.ignored.push_back(key);
        }
    }
    return q;
}

}  // namespace app
