#include "engine/JsonText.h"

namespace eng {

namespace {

struct TooDeep {};

}  // namespace

nlohmann::json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    using nlohmann::json;
    // depth counts the containers already open around the one that starts. Throwing stops the
    // reader at once; returning false would only drop the value and read on to the end.
    const json::parser_callback_t guard = [maxDepth](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        json value = json::parse(text.begin(), text.end(), guard, false);
        if (value.is_discarded() && error) *error = "not JSON";
        return value;
    } catch (const TooDeep&) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return json(json::value_t::discarded);
    }
}

std::string JsonKind(const nlohmann::json& value) {
    if (value.is_string())
        return "a string of " + std::to_string(value.get_ref<const std::string&>().size()) + " bytes";
    if (value.is_array()) return "an array of " + std::to_string(value.size());
    if (value.is_object()) return "an object of " + std::to_string(value.size());
    if (value.is_number_float()) return "a number with a fraction";
    if (value.is_number()) return "an integer";
    if (value.is_boolean()) return "a boolean";
    if (value.is_null()) return "null";
    return "a value of no JSON kind";
}

}  // namespace eng
