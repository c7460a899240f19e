#include "engine/web/BrowserPrefsStore.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace eng::web {

using nlohmann::json;

BrowserPrefsStore::BrowserPrefsStore(std::unique_ptr<TextStorage> storage) : storage_(std::move(storage)) { Load(); }

// {"Coin": {"int": 120}, "volume": {"float": 0.5}, "name": {"string": "..."}}: the type is kept,
// since JSON numbers do not tell an int from a float.
std::string BrowserPrefsStore::Encode(const Values& values) {
    json out = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"float", *f}};
        else
            out[key] = {{"string", std::get<std::string>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than thrown: a value is never lost whole.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

void BrowserPrefsStore::Load() {
    const std::optional<std::string> text = storage_->Read(kKey);
    if (!text) return;
    json stored = json::parse(*text, nullptr, false);
    if (stored.is_discarded() || !stored.is_object()) {
        const bool kept = storage_->Write(kSetAsideKey, *text);
        if (kept) setAside_ = kSetAsideKey;
        Log::Error(std::string("prefs: the stored preferences are not readable; ") +
                   (kept ? std::string("set them aside under '") + kSetAsideKey + "'" : "could not set them aside") +
                   " and starting fresh");
        storage_->Write(kKey, Encode({}));
        return;
    }
    for (auto& [key, entry] : stored.items()) {
        const bool one = entry.is_object() && entry.size() == 1;
        const auto it = one ? entry.begin() : entry.end();
        if (one && it.key() == "int" && it->is_number_integer() && it->get<long long>() >= INT32_MIN &&
            it->get<long long>() <= INT32_MAX) {
            values_.emplace(key, static_cast<int>(it->get<long long>()));
        } else if (one && it.key() == "float" && it->is_number()) {
            values_.emplace(key, it->get<float>());
        } else if (one && it.key() == "string" && it->is_string()) {
            values_.emplace(key, it->get<std::string>());
        } else {
            Log::Error("prefs: ignoring odd stored value under '" + key + "'");
        }
    }
}

template <typename T>
const T* BrowserPrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int BrowserPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float BrowserPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string BrowserPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void BrowserPrefsStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    Changed();
}

void BrowserPrefsStore::SetFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity, and the other stores refuse NaN too.
    if (!std::isfinite(value)) {
        Log::Error("prefs: refusing to store " + std::string(std::isnan(value) ? "NaN" : "an infinite value") +
                   " under '" + std::string(key) + "'");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    Changed();
}

void BrowserPrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    Changed();
}

bool BrowserPrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void BrowserPrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

void BrowserPrefsStore::DeleteAll() {
    values_.clear();
    Changed();
}

std::vector<PrefsStore::Entry> BrowserPrefsStore::Dump() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back(MakePrefsEntry(key, value));
    return entries;
}

void BrowserPrefsStore::BeginTransaction() {
    if (nesting_.Begin()) before_ = values_;
}

void BrowserPrefsStore::CommitTransaction() {
    const PrefsNesting::End end = nesting_.Commit();
    if (end == PrefsNesting::End::Rollback) return EndRollback();
    if (end == PrefsNesting::End::Inner) return;
    before_.reset();
    Flush();
}

// A rollback of any scope gives up the whole outermost group; its writes go when that one ends.
void BrowserPrefsStore::RollbackTransaction() {
    if (nesting_.Rollback() == PrefsNesting::End::Rollback) EndRollback();
}

void BrowserPrefsStore::EndRollback() {
    if (before_) values_ = std::move(*before_);
    before_.reset();
    dirty_ = false;
}

void BrowserPrefsStore::Changed() {
    dirty_ = true;
    if (!nesting_.open()) Flush();
}

void BrowserPrefsStore::Flush() {
    if (!dirty_) return;
    if (storage_->Write(kKey, Encode(values_))) {
        dirty_ = false;
        writeFailed_ = false;
        return;
    }
    // Kept in memory and written with the next change.
    if (!writeFailed_)
        Log::Error("prefs: the browser refused to store the preferences; this session's progress may be lost");
    writeFailed_ = true;
}

}  // namespace eng::web
