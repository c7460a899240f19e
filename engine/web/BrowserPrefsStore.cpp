#include "engine/web/BrowserPrefsStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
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

namespace {

// The stored entry as a value of the store; none when it is not one of the three forms, or its
// number does not fit the type (a stored 2^63 is not read as whatever it wraps to).
std::optional<PrefsValue> Read(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto it = entry.begin();
    if (it.key() == "int" && it->is_number_unsigned()) {
        if (it->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int>(it->get<uint64_t>());
    } else if (it.key() == "int" && it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    } else if (it.key() == "float" && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    } else if (it.key() == "string" && it->is_string()) {
        return it->get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

namespace {

std::string SetAsideKey(int n) {
    return n == 1 ? BrowserPrefsStore::kSetAsideKey
                  : std::string(BrowserPrefsStore::kSetAsideKey) + "." + std::to_string(n);
}

}  // namespace

// A text the store cannot use goes whole under a key of its own: kSetAsideKey, or the first of
// kSetAsideKey.2, .3, ... not taken. With every key taken the oldest copy stays, the one after it
// goes (said in the log), the others move down and the newest takes the last key; each copy
// moves before its old key is written over, so a refused write midway loses none but the dropped one.
std::optional<std::string> BrowserPrefsStore::PutAside(const std::string& text) {
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const std::optional<std::string> there = storage_->Read(SetAsideKey(n));
        if (there && *there != text) continue;
        if (there || storage_->Write(SetAsideKey(n), text)) return SetAsideKey(n);
        return std::nullopt;
    }
    Log::Error("prefs: every key for unreadable preferences is taken; dropping the copy under '" + SetAsideKey(2) +
               "', keeping the oldest under '" + SetAsideKey(1) + "' and the newest under '" +
               SetAsideKey(kMaxSetAside) + "'");
    for (int n = 2; n < kMaxSetAside; ++n) {
        const std::optional<std::string> next = storage_->Read(SetAsideKey(n + 1));
        if (!next || !storage_->Write(SetAsideKey(n), *next)) return std::nullopt;
    }
    if (!storage_->Write(SetAsideKey(kMaxSetAside), text)) return std::nullopt;
    return SetAsideKey(kMaxSetAside);
}

// True when the unreadable text now lies under a key of its own, or there is none.
bool BrowserPrefsStore::PlaceUnreadable() {
    if (!unplaced_) return true;
    const std::optional<std::string> kept = PutAside(*unplaced_);
    if (!kept) return false;
    setAside_ = *kept;
    unplaced_.reset();
    return true;
}

void BrowserPrefsStore::Load() {
    const std::optional<std::string> text = storage_->Read(kKey);
    if (!text) return;
    // The depth limit of every outside text: deeper nesting would take the page's stack.
    std::string why;
    json stored = ParseJson(*text, &why);
    if (stored.is_discarded() || !stored.is_object()) {
        if (why.empty()) why = "not an object";
        unplaced_ = *text;
        const bool kept = PlaceUnreadable();
        Log::Error("prefs: the stored preferences are not readable (" + why + "); " +
                   (kept ? "set them aside under '" + setAside_ + "'"
                         : std::string("could not set them aside, so nothing is stored over them")) +
                   " and starting fresh");
        // Until it is set aside, the text stays where it is: nothing is written over it.
        if (kept)
            storage_->Write(kKey, Encode({}));
        else
            writeFailed_ = true;
        return;
    }
    json odd = json::object();
    for (auto& [key, entry] : stored.items()) {
        if (std::optional<PrefsValue> value = Read(entry))
            values_.emplace(key, std::move(*value));
        else
            odd[key] = entry;
    }
    if (odd.empty()) return;
    std::string keys;
    for (auto& [key, entry] : odd.items()) keys += (keys.empty() ? "'" : ", '") + key + "'";
    const std::optional<std::string> kept = PutAside(odd.dump(-1, ' ', false, json::error_handler_t::replace));
    if (kept) setAside_ = *kept;
    Log::Error("prefs: cannot read the stored " + keys + "; " +
               (kept ? "set aside under '" + *kept + "'" : std::string("could not set them aside")));
    // What could not be set aside stays where it is: the game then writes nothing over it.
    if (!kept) keepUnread_ = odd.dump(-1, ' ', false, json::error_handler_t::replace);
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
    if (!dirty_ && !unplaced_) return;
    if (unplaced_) {
        // Kept in memory, and tried again with the next change or retry.
        if (!PlaceUnreadable()) return;
        dirty_ = true;  // set aside at last: what the game holds goes over it
    }
    std::string text = Encode(values_);
    if (!keepUnread_.empty()) {
        json merged = json::parse(text);
        const json unread = json::parse(keepUnread_);
        for (auto& [key, entry] : unread.items())
            if (!merged.contains(key)) merged[key] = entry;
        text = merged.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    if (storage_->Write(kKey, text)) {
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
