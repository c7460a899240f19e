#pragma once
// One stored preference value, shared by the memory and SQLite stores so both name types and
// print values the same way.
#include "engine/PrefsStore.h"

#include <string>
#include <variant>

namespace eng {

using PrefsValue = std::variant<int, float, std::string>;

// "int", "float" or "string"; also what the SQLite store keeps in its type column.
const char* PrefsTypeName(const PrefsValue& value);

// Floats print as the shortest text that reads back to the same bits.
PrefsStore::Entry MakePrefsEntry(std::string key, const PrefsValue& value);

}  // namespace eng
