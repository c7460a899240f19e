/*
 * Keeps preferences in memory by forwarding reads and writes to a PrefsTable. Writes take effect
 * in the table at once, even inside a transaction; the nesting counter decides when the table
 * starts recording for undo and whether that record is dropped or played back.
 */
#include "engine/MemoryPrefsStore.h"

#include "engine/Log.h"

#include <cmath>

namespace eng {

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = values_.Get<int>(key);
    return value ? *value : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = values_.Get<float>(key);
    return value ? *value : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = values_.Get<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) { values_.Put(key, value, false); }

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, so refuse it here too: both stores must agree.
    if (std::isnan(value)) {
        Log::Error("prefs: refusing to store NaN under '" + std::string(key) + "'");
        // Returning before Put leaves the key's earlier value in place.
        return;
    }
    values_.Put(key, value, false);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    // Stored as std::string, the type GetString asks the table for.
    values_.Put(key, std::string(value), false);
}

bool MemoryPrefsStore::HasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

void MemoryPrefsStore::DeleteKey(std::string_view key) { values_.Put(key, std::nullopt, false); }

void MemoryPrefsStore::DeleteAll() {
    for (const auto& key : values_.Keys()) values_.Put(key, std::nullopt, false);
}

std::vector<PrefsStore::Entry> MemoryPrefsStore::Dump() const { return values_.Dump(); }

void MemoryPrefsStore::BeginTransaction() {
    // Inner scopes only raise the depth, so one undo record covers the whole group.
    if (nesting_.Begin()) values_.BeginUndo();
}

void MemoryPrefsStore::CommitTransaction() {
    // Can answer Rollback: after Begin, Begin, Rollback, Commit the depth is back at 0, but the
    // inner rollback has doomed the group, so everything is undone.
    const PrefsNesting::End end = nesting_.Commit();
    if (end == PrefsNesting::End::Commit) values_.DropUndo();
    if (end == PrefsNesting::End::Rollback) values_.Undo();
}

void MemoryPrefsStore::RollbackTransaction() {
    if (nesting_.Rollback() == PrefsNesting::End::Rollback) values_.Undo();
}

std::unique_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_unique<MemoryPrefsStore>(); }

}  // namespace eng
