/*
 * Declares a preferences store that lives in memory, pairing a table of values with a counter of
 * open transactions. The setters and deletes work on the table alone; the transaction methods ask
 * the counter first and touch the table's undo record only when the outermost scope begins or
 * ends.
 */
#pragma once
// Preferences kept in a sorted map; lost with the process. Tests install it in place of SQLite.
#include "engine/PrefsNesting.h"
#include "engine/PrefsStore.h"
#include "engine/PrefsTable.h"

namespace eng {

class MemoryPrefsStore final : public PrefsStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<Entry> Dump() const override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    PrefsTable values_;
    // Its depth must match the table's undo record, so each begin needs exactly one commit or
    // rollback.
    PrefsNesting nesting_;
};

}  // namespace eng
