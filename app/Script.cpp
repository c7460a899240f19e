/*
 * Turns script text into a list of actions, one per line, and a list of errors. Each line is
 * trimmed, an optional "at" time is taken off its front, and the rest is matched to a verb whose
 * argument is then checked. A bad line is reported with its number and skipped, so the other lines
 * still count. Actions keep the order of the text and are not sorted by time.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

namespace app {

namespace {

std::optional<double> ToNumber(const std::string& s) {
    double v = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, v);
    // The whole text must be a number: "1.5s" stops short of the end and is refused, as is an
    // empty text. from_chars also reads "inf" and "nan", which the last test turns away.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Trim(std::string_view s) {
    // The carriage return is trimmed as well, so scripts with Windows line ends parse the same.
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    const auto b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The first word and the rest of the line after it.
std::pair<std::string, std::string> Split(const std::string& s) {
    // Expects text without leading blanks, or the first word would be empty. The rest is trimmed,
    // so "drag  10   20" gives "drag" and "10   20", and splitting that again gives "10" and "20".
    const auto sp = s.find_first_of(" \t");
    if (sp == std::string::npos) return {s, ""};
    return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}

const std::map<std::string, ScriptVerb>& Verbs() {
    // Built on the first call and shared by later ones.
    static const std::map<std::string, ScriptVerb> verbs{
        {"tap", ScriptVerb::Tap},
        {"tap-if-shown", ScriptVerb::TapIfShown},
        {"tap-point", ScriptVerb::TapPoint},
        {"press", ScriptVerb::Press},
        {"drag", ScriptVerb::Drag},
        {"release", ScriptVerb::Release},
        {"type", ScriptVerb::Type},
        {"key", ScriptVerb::Key},
        {"pause", ScriptVerb::Pause},
        {"resume", ScriptVerb::Resume},
        {"message", ScriptVerb::Message},
        {"wait", ScriptVerb::Wait},
        {"quit", ScriptVerb::Quit},
        {"autopilot-fly", ScriptVerb::AutopilotFly},
        {"consent", ScriptVerb::Consent},
    };
    return verbs;
}

// Empty string: the action is fine; else why the line is skipped.
std::string ParseAction(const std::string& body, ScriptAction& a) {
    auto [word, rest] = Split(body);
    const auto v = Verbs().find(word);
    if (v == Verbs().end()) return "unknown action \"" + word + "\"";
    // Set before the argument is checked, so on an error the action is half filled and the caller
    // must drop it.
    a.verb = v->second;
    switch (a.verb) {
        case ScriptVerb::Tap:
        case ScriptVerb::TapIfShown:
        case ScriptVerb::Type:
        case ScriptVerb::Message:
        case ScriptVerb::Key:
            if (rest.empty()) return word + " needs an argument";
            // The other verbs here take the rest of the line as one text, blanks included, so only
            // key has to refuse a second word.
            if (a.verb == ScriptVerb::Key && rest.find_first_of(" \t") != std::string::npos)
                return "key takes one key name";
            a.text = rest;
            return "";
        case ScriptVerb::Consent:
            if (rest != "agree" && rest != "decline") return "consent takes agree or decline";
            a.text = rest;
            return "";
        case ScriptVerb::TapPoint:
        case ScriptVerb::Press:
        case ScriptVerb::Drag:
        case ScriptVerb::Release: {
            auto [xs, ys] = Split(rest);
            const auto x = ToNumber(xs), y = ToNumber(ys);
            // A third number is refused too: "10 20 30" splits into "10" and "20 30", and the
            // second is not a number.
            if (!x || !y) return word + " needs two numbers x y";
            a.point = {static_cast<float>(*x), static_cast<float>(*y)};
            return "";
        }
        case ScriptVerb::Wait: {
            const auto s = ToNumber(rest);
            if (!s || *s < 0) return "wait needs a number of seconds, zero or more";
            a.seconds = *s;
            return "";
        }
        case ScriptVerb::Pause:
        case ScriptVerb::Resume:
        case ScriptVerb::Quit:
        case ScriptVerb::AutopilotFly:
            if (!rest.empty()) return word + " takes no argument";
            return "";
    }
    // The switch has no default, so a compiler can warn about a verb left without a case; this
    // return covers a value outside the enum.
    return "unknown action";
}

}  // namespace

Script ParseScript(std::string_view text) {
    Script script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so errors name the line as an
        // editor shows it.
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptAction a;
        a.line = lineNo;
        std::string body = line;
        // For "at 2.5 tap Play", when is "2.5" and action is "tap Play". With nothing after the
        // time, the body is empty and ParseAction reports an unknown action.
        if (auto [word, rest] = Split(line); word == "at") {
            auto [when, action] = Split(rest);
            const auto t = ToNumber(when);
            if (!t || *t < 0) {
                script.errors.push_back("line " + std::to_string(lineNo) + ": \"at\" needs a time in seconds");
                continue;
            }
            a.at = *t;
            body = action;
        }
        if (const std::string why = ParseAction(body, a); !why.empty()) {
            script.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
            continue;
        }
        script.actions.push_back(a);
    }
    return script;
}

}  // namespace app
