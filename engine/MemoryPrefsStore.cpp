#include "engine/MemoryPrefsStore.h"

#include "engine/Log.h"

#include <cmath>

namespace eng {

template <typename T>
const T* MemoryPrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, so refuse it here too: both stores must agree.
    if (std::isnan(value)) {
        Log::Error("prefs: refusing to store NaN under '" + std::string(key) + "'");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefsStore::DeleteAll() { values_.clear(); }

std::vector<PrefsStore::Entry> MemoryPrefsStore::Dump() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back(MakePrefsEntry(key, value));
    return entries;
}

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace eng
