#pragma once
// One message from the Android side: {"type": <code>, "msg": <text>}. "type" is a JSON integer
// or a string holding a decimal integer, within 32 bits; "msg" is a string, or a number read as
// its text. Other members are ignored; anything else is rejected.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AndroidMessage {
    int32_t type = 0;
    std::string msg;

    bool operator==(const AndroidMessage&) const = default;
};

// Empty when the text is not such a message; then *error (if given) says why.
std::optional<AndroidMessage> ParseAndroidMessage(std::string_view json, std::string* error);
