/*
 * Turns JSON text into a type code and a message text, or into nothing plus a reason. The checks
 * go from the outside in: valid JSON, an object, both members present, then the range of the type
 * and the kind of msg. The first one to fail ends the parse through Fail, which is the one place
 * that writes *error, so a success leaves it untouched.
 */
#include "sdk/AndroidMessage.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace {

using nlohmann::json;

std::optional<AndroidMessage> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so ptr must have reached the end:
    // "12" gives 12, while "12a", "+5" and " 5" are refused. A value beyond 32 bits is reported
    // through ec.
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadType(const json& type) {
    if (type.is_number_integer()) {
        // Unsigned and signed integers both land here; compare in the wider type.
        if (type.is_number_unsigned()) {
            const auto v = type.get<uint64_t>();
            // Checked before the cast, which would turn 2147483648 into -2147483648.
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(v);
        }
        const auto v = type.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(v);
    }
    if (type.is_string()) return ParseDecimal(type.get_ref<const std::string&>());
    return std::nullopt;
}

}  // namespace

std::optional<AndroidMessage> ParseAndroidMessage(std::string_view text, std::string* error) {
    std::string why;
    const json root = eng::ParseJson(text, &why);
    if (root.is_discarded()) return Fail(error, why);
    if (!root.is_object()) return Fail(error, "not a JSON object");

    const auto type = root.find("type");
    if (type == root.end()) return Fail(error, "no \"type\"");
    const auto msg = root.find("msg");
    if (msg == root.end()) return Fail(error, "no \"msg\"");

    const std::optional<int32_t> code = ReadType(*type);
    // Refusals name the kind and size only: the values may carry the channel's account data, and
    // printing a value walks all of it.
    if (!code) return Fail(error, "\"type\" is not a 32-bit decimal integer (" + eng::JsonKind(*type) + ")");

    AndroidMessage out;
    out.type = *code;
    if (msg->is_string()) {
        out.msg = msg->get<std::string>();
    } else if (msg->is_number()) {
        // dump gives the number's JSON text, so 1 and "1" both arrive as "1".
        out.msg = msg->dump();
    } else {
        return Fail(error, "\"msg\" is neither a string nor a number (" + eng::JsonKind(*msg) + ")");
    }
    return out;
}
