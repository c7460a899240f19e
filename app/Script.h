#pragma once
// Timed input scripts for reproducible runs; the format is in README-script.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace app {

enum class ScriptVerb {
    Tap,
    TapIfShown,
    TapPoint,
    Press,
    Drag,
    Release,
    Type,
    Key,
    Pause,
    Resume,
    Message,
    Wait,
    Quit,
    AutopilotFly,
    Consent
};

struct ScriptAction {
    int line = 0;
    double at = -1;  // game seconds; -1: right after the action before it
    ScriptVerb verb = ScriptVerb::Wait;
    std::string text;    // object name, typed text, key name, message, consent answer
    eng::Vec2 point{};   // canvas units of the 1080 x 1920 layout, origin top left
    double seconds = 0;  // for wait
};

struct Script {
    std::vector<ScriptAction> actions;
    std::vector<std::string> errors;  // "line N: why", for lines that were skipped
};

Script ParseScript(std::string_view text);

}  // namespace app
