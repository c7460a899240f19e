#pragma once
// Preferences in one SQLite file: table prefs(key, type, value), WAL journal with full sync so a
// value survives a kill (and a power cut) once its setter returns. Every value is read into memory
// when the file opens and read from there after; each write goes to the file at once, one
// autocommitted statement, or one SQLite transaction per outermost PrefsTransaction.
//
// When the file cannot be written (read-only, locked, disk full), what it holds is still shown
// and writes are kept in memory (read back as written) until RetrySaving stores them, all in one
// transaction, so groups that belong together still land together. The log's index (-shm) stays
// beside the file between launches, so a disk that has filled up meanwhile still lets the next
// launch save.
#include "engine/PrefsNesting.h"
#include "engine/PrefsStore.h"
#include "engine/PrefsTable.h"

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefsStore final : public PrefsStore {
public:
    // Moves a broken file aside and starts afresh. Never null: when the file cannot be opened for
    // writing, it is read as it is (or not at all) and the store starts out not saving (logged).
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
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    bool Saving() const override { return saving_; }
    void RetrySaving() override;
    std::string SetAside() const override { return setAside_; }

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
        Statement load;
        Statement upsert;
        Statement remove;
        Statement removeAll;
    };

private:
    void EndRollback();  // the outermost group given up: its SQL and its values undone
    explicit SqlitePrefsStore(std::string file);

    void Write(std::string_view key, std::optional<PrefsValue> value);
    // Runs one write statement; false (and `why`) when the file refused it.
    bool Store(std::string_view key, const std::optional<PrefsValue>& value, std::string& why);
    bool Exec(const char* sql, std::string& why);
    // The file refused a write: the open SQLite transaction is gone, its writes wait in memory.
    // Refused for want of room, the store makes some and saves at once (at a group's end).
    void WriteFailed(const std::string& what, const std::string& why);
    bool OutOfSpace() const;  // the last refusal was a full disk or a file size limit
    bool SaveAfterMakingRoom();
    void EndGroup();  // the outermost scope ended: a refusal for room inside it is dealt with now
    bool Flush(std::string& why);
    void Adopt(Db db, Statements statements, bool writable);
    // Reads every row into `into`; false when the file could not be read to its end.
    bool Load(PrefsTable& into);
    // Logs a failure unless it is the one said last, until saving works again: a disk that stays
    // full is said once, not at every scene load.
    void Complain(const std::string& line);

    Db db_;  // declared first so it closes after the statements are finalized
    Statements statements_;
    std::string file_;
    std::string setAside_;  // where a broken file went
    PrefsTable values_;
    bool writable_ = false;  // db_ is open for writing
    bool saving_ = false;    // writes go to the file; else they wait in values_, marked unsaved
    bool seen_ = false;      // values_ started from what the file holds (or it held nothing)
    PrefsNesting nesting_;
    bool inSql_ = false;         // a SQLite transaction is open for the outermost scope
    int failedCode_ = 0;         // primary SQLite result of the last refused statement
    std::string failedInGroup_;  // the error line of a refusal for room inside a group, not yet given
    std::string complaint_;      // the failure said last
    bool madeRoomTold_ = false;
};

}  // namespace eng
