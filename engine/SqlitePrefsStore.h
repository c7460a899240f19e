#pragma once
// Preferences in one SQLite file: table prefs(key, type, value), one autocommitted statement per
// write, WAL journal with full sync so a value survives a kill (and a power cut) once its setter returns.
#include "engine/PrefsStore.h"
#include "engine/PrefsValue.h"

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefsStore final : public PrefsStore {
public:
    // Moves a broken file aside and starts afresh; nullptr only when no usable store can be made
    // at `file` (already logged).
    static std::unique_ptr<SqlitePrefsStore> Open(const std::filesystem::path& file);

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

    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Every statement the store runs, prepared once when the file opens.
    struct Statements {
        Statement select;
        Statement upsert;
        Statement exists;
        Statement remove;
        Statement removeAll;
        Statement dump;
    };

private:
    SqlitePrefsStore(Db db, Statements statements, std::string file);

    std::optional<PrefsValue> Read(std::string_view key) const;
    void Write(std::string_view key, const PrefsValue& value);
    void RunWrite(sqlite3_stmt* statement, std::string_view what);

    Db db_;  // declared first so it closes after the statements are finalized
    Statements statements_;
    std::string file_;
};

}  // namespace eng
