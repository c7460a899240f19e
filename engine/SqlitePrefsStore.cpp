#include "engine/SqlitePrefsStore.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <system_error>
#include <cctype>
#include <map>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Broken means the file is there but is not our database: it goes aside. Failed means we could
// not get at it at all (locked, unreadable, a folder): it stays where it is.
enum class OpenStatus { Ok, Broken, Failed };

struct Connection {
    OpenStatus status = OpenStatus::Failed;
    std::string why;
    bool readOnly = false;
    SqlitePrefsStore::Db db;
    SqlitePrefsStore::Statements statements;
    std::string setAside;     // where a broken file was moved
    std::string moveFailure;  // why a broken file could not be moved, when it could not
};

// Check: read-only, and with an index file (-shm) beside it not even that is written, so asking
// whether a file is ours changes none of the player's bytes.
enum class Access { Write, Read, Check, Immutable };

constexpr int kBusyTimeoutMs = 1000;
// The write-ahead log is copied into the file every 16 pages (17 KiB of a new store's 1 KiB
// pages); past 128 KiB (a rare large group) it is cut back when it starts over, and the last
// close cuts it to nothing. Its index (-shm, 32 KiB) outlives the connection (persistent WAL), so a later launch
// on a disk that has filled up meanwhile needs room only for the log's first page.
constexpr const char* kLogLimits = "PRAGMA wal_autocheckpoint=16; PRAGMA journal_size_limit=131072";
// A retry runs at a scene load: it must not hold the frame long while another process holds the file.
constexpr int kRetryBusyTimeoutMs = 50;

// A new file's page: a few small values fill one, and a commit's log frames are a page each, so
// small pages let a nearly full disk take a commit. Changes nothing in a file that has pages.
constexpr const char* kNewFilePages = "PRAGMA page_size=1024";

// No declared type on value: any affinity would rewrite what we store (text "12" into 12,
// whole REALs into integers).
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

OpenStatus StatusOf(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenStatus::Broken : OpenStatus::Failed;
}

bool Fail(Connection& c, OpenStatus status, std::string why) {
    c.status = status;
    c.why = std::move(why);
    return false;
}

bool Exec(Connection& c, const char* sql) {
    const int rc = sqlite3_exec(c.db.get(), sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || Fail(c, StatusOf(rc), sqlite3_errmsg(c.db.get()));
}

bool Prepare(Connection& c, const char* sql, SqlitePrefsStore::Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(c.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) return true;
    // The table exists but has some other layout: as useless to us as garbage.
    return Fail(c, (rc & 0xff) == SQLITE_ERROR ? OpenStatus::Broken : StatusOf(rc), sqlite3_errmsg(c.db.get()));
}

// Runs a query and hands each row to `row`; false (with the connection's status) on an error.
template <class Row>
bool Query(Connection& c, const char* sql, Row row) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(c.db.get(), sql, -1, &raw, nullptr);
    const SqlitePrefsStore::Statement statement(raw);
    if (prepared != SQLITE_OK) return Fail(c, StatusOf(prepared), sqlite3_errmsg(c.db.get()));
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
    return rc == SQLITE_DONE || Fail(c, StatusOf(rc), sqlite3_errmsg(c.db.get()));
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

bool QuickCheck(Connection& c) {
    std::string result;
    if (!Query(c, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { result = Text(s, 0); })) return false;
    return result == "ok" || Fail(c, OpenStatus::Broken, "quick_check: " + result);
}

bool HasPrefsTable(Connection& c, bool& has) {
    has = false;
    return Query(c, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                 [&](sqlite3_stmt*) { has = true; });
}

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// The table must be the one kCreateTable makes: without key as its primary key every write would
// add a row and reads would keep finding the first; a typed value column would rewrite values.
bool CheckLayout(Connection& c) {
    struct Column {
        std::string type;
        int pk = 0;
    };
    std::map<std::string, Column> columns;
    if (!Query(c, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
            columns[Text(s, 1)] = {Upper(Text(s, 2)), sqlite3_column_int(s, 5)};
        }))
        return false;
    const auto layout = [&]() -> std::string {
        if (columns.size() != 3 || !columns.count("key") || !columns.count("type") || !columns.count("value"))
            return "its columns are not key, type, value";
        const Column& key = columns["key"];
        if (key.pk != 1 || columns["type"].pk != 0 || columns["value"].pk != 0) return "key is not its primary key";
        if (key.type.find("TEXT") == std::string::npos && key.type.find("CHAR") == std::string::npos &&
            key.type.find("CLOB") == std::string::npos)
            return "key is not text";
        const std::string& value = columns["value"].type;
        if (!value.empty() && value.find("BLOB") == std::string::npos) return "value has a declared type";
        return "";
    }();
    return layout.empty() || Fail(c, OpenStatus::Broken, "the prefs table has another layout: " + layout);
}

// Percent-encodes a path for a file: URI, so no character of it can pass for a URI parameter.
std::string UriPath(const fs::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : file.string()) {
        const auto b = static_cast<unsigned char>(ch);
        if (std::isalnum(b) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

Connection Connect(const fs::path& file, Access access, int busyTimeoutMs) {
    Connection c;
    sqlite3* raw = nullptr;
    const int flags = access == Access::Write  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::Read ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // Immutable: no lock and no -shm, for a file in a folder we cannot write.
    const std::string name = access == Access::Immutable ? "file:" + UriPath(file) + "?immutable=1"
                             : access == Access::Check   ? "file:" + UriPath(file) + "?readonly_shm=1"
                                                         : file.string();
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(c, StatusOf(rc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return c;
    }
    // Closing the last connection copies the log into the file: not before the file is known
    // to be ours.
    sqlite3_db_config(c.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(c.db.get(), busyTimeoutMs);
    // SQLite falls back to reading a file it may not write.
    c.readOnly = access != Access::Write || sqlite3_db_readonly(c.db.get(), "main") == 1;
    auto& s = c.statements;
    // Nothing may change the file before it has proved to be ours, or the copy set aside would
    // no longer be what the player had: the journal mode switch comes last.
    bool hasTable = false;
    if (!QuickCheck(c) || !HasPrefsTable(c, hasTable)) return c;
    if (!hasTable && c.readOnly) {
        c.status = OpenStatus::Ok;  // nothing stored yet
        return c;
    }
    const bool ok =
        (hasTable || (Exec(c, kNewFilePages) && Exec(c, kCreateTable))) && CheckLayout(c) &&
        Prepare(c, "SELECT key, type, value FROM prefs ORDER BY key", s.load) &&
        (c.readOnly ||
         (Prepare(c, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", s.upsert) &&
          Prepare(c, "DELETE FROM prefs WHERE key = ?1", s.remove) && Prepare(c, "DELETE FROM prefs", s.removeAll) &&
          Exec(c, "PRAGMA journal_mode=WAL") && Exec(c, "PRAGMA synchronous=FULL") && Exec(c, kLogLimits)));
    if (!ok) return c;
    c.status = OpenStatus::Ok;
    if (!c.readOnly) {
        sqlite3_db_config(c.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        int persist = 1;
        sqlite3_file_control(c.db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    return c;
}

// Whether the file is ours, asked of a connection that can neither write nor copy the log into
// it. With no index beside the file SQLite must make one (and an empty log): new files, which
// move aside with it.
Connection Check(const fs::path& file, int busyTimeoutMs) {
    std::error_code ec;
    if (fs::exists(file.string() + "-shm", ec)) {
        Connection c = Connect(file, Access::Check, busyTimeoutMs);
        if (c.status != OpenStatus::Failed) return c;
    }
    return Connect(file, Access::Read, busyTimeoutMs);
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Renames the broken file with its log, index and journal (which would otherwise be replayed into
// the fresh one) to <file>.corrupt-<timestamp>, as they are; never deletes the player's data. The
// files beside it go first: a kill midway leaves the file itself, still broken, to be moved at the
// next start. Empty, with `failure` said, when it could not.
std::string MoveAside(const fs::path& file, const std::string& why, std::string& failure) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    const auto taken = [&](const fs::path& t) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (fs::exists(t.string() + suffix, ec)) return true;
        return false;
    };
    for (int n = 1; taken(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    const auto cannot = [&](const fs::path& what) {
        failure = "prefs: " + file.string() + " is not a usable database (" + why + ") and cannot be moved to " +
                  target.string() + ": " + what.filename().string() + ": " + ec.message();
        return std::string();
    };
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target.string() + suffix, ec);
        if (ec) return cannot(side);
    }
    fs::rename(file, target, ec);
    if (ec) return cannot(file);
    Log::Error("prefs: " + file.string() + " is not a usable database (" + why + "); moved it to " + target.string() +
               " and started a fresh store");
    return target.string();
}

struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return bytes && size > 0 ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

// A row is trusted only when its type name and its stored value agree; anything else was not
// written by us and reads as absent.
std::optional<PrefsValue> Decode(sqlite3_stmt* statement, int typeColumn, int valueColumn, std::string_view key) {
    const std::string type = ColumnBytes(statement, typeColumn);
    const int stored = sqlite3_column_type(statement, valueColumn);
    if (type == "int" && stored == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    } else if (type == "float" && stored == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(statement, valueColumn);
        if (std::isinf(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
    } else if (type == "string" && stored == SQLITE_TEXT) {
        return ColumnBytes(statement, valueColumn);
    }
    Log::Error("prefs: ignoring odd stored value under '" + std::string(key) + "' (type '" + type + "')");
    return std::nullopt;
}

bool NonEmpty(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

// For writing; a broken file is moved aside first (when it can be) and a fresh one made. Whether
// it is broken is asked without writing; a write connection that finds out all the same closes
// without touching the file (see Connect).
Connection ConnectForWriting(const fs::path& file, int busyTimeoutMs) {
    Connection c;
    if (NonEmpty(file)) c = Check(file, busyTimeoutMs);
    if (c.status != OpenStatus::Broken) {
        c = {};  // the check lets go of the file first
        c = Connect(file, Access::Write, busyTimeoutMs);
    }
    if (c.status != OpenStatus::Broken) return c;
    const std::string why = c.why;
    c.statements = {};  // finalize first so the close below really lets go of the file
    c.db.reset();
    std::string failure;
    std::string aside = MoveAside(file, why, failure);
    if (aside.empty()) {
        Fail(c, OpenStatus::Failed, why + "; cannot move it aside");
        c.moveFailure = std::move(failure);
        return c;
    }
    c = Connect(file, Access::Write, busyTimeoutMs);
    c.setAside = std::move(aside);
    return c;
}

bool ConnectedForWriting(const Connection& c) { return c.status == OpenStatus::Ok && !c.readOnly; }

void Bind(sqlite3_stmt* statement, const PrefsValue& value) {
    sqlite3_bind_text(statement, 2, PrefsTypeName(value), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        BindText(statement, 3, std::get<std::string>(value));
    }
}

}  // namespace

void SqlitePrefsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqlitePrefsStore::SqlitePrefsStore(std::string file) : file_(std::move(file)) {}

void SqlitePrefsStore::Complain(const std::string& line) {
    if (line == complaint_) return;
    complaint_ = line;
    Log::Error(line);
}

void SqlitePrefsStore::Adopt(Db db, Statements statements, bool writable) {
    statements_ = {};
    db_ = std::move(db);
    statements_ = std::move(statements);
    writable_ = writable;
}

bool SqlitePrefsStore::Load(PrefsTable& into) {
    sqlite3_stmt* statement = statements_.load.get();
    if (!statement) return true;  // no table yet
    const ResetOnExit reset{statement};
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::string key = ColumnBytes(statement, 0);
        if (auto value = Decode(statement, 1, 2, key)) into.Put(key, std::move(*value), false);
    }
    if (rc == SQLITE_DONE) return true;
    Complain("prefs: cannot read " + file_ + ": " + sqlite3_errmsg(db_.get()));
    return false;
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) Log::Error("prefs: cannot create " + file.parent_path().string() + ": " + ec.message());

    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(file.string()));
    Connection c = ConnectForWriting(file, kBusyTimeoutMs);
    store->setAside_ = c.setAside;
    if (!c.moveFailure.empty()) store->Complain(c.moveFailure);
    if (ConnectedForWriting(c)) {
        store->Adopt(std::move(c.db), std::move(c.statements), true);
        // Values not read cannot be shown; writing over them from defaults would lose them.
        store->seen_ = store->Load(store->values_);
        store->saving_ = store->seen_;
        return store;
    }
    const std::string why = c.status == OpenStatus::Ok ? "the file is read-only" : c.why;
    bool immutable = false;
    if (c.status != OpenStatus::Ok) c = Connect(file, Access::Read, kBusyTimeoutMs);
    if (c.status != OpenStatus::Ok && c.status != OpenStatus::Broken && NonEmpty(file)) {
        c = Connect(file, Access::Immutable, kBusyTimeoutMs);
        immutable = true;
    }
    const std::string tail = "; progress is kept in memory until it can be saved";
    if (c.status == OpenStatus::Ok) {
        store->Adopt(std::move(c.db), std::move(c.statements), false);
        // An immutable read skips the -wal file: with one beside it, what we read may be older
        // than the player's progress, so it must not be written back over it later.
        store->seen_ = store->Load(store->values_) && !(immutable && NonEmpty(file.string() + "-wal"));
        Log::Error("prefs: cannot write " + file.string() + " (" + why + "); showing what it holds" + tail);
    } else if (!fs::exists(file, ec)) {
        store->seen_ = true;  // nothing stored that the session could hide
        Log::Error("prefs: cannot create " + file.string() + " (" + why + ")" + tail);
    } else {
        Log::Error("prefs: cannot open " + file.string() + " (" + why + "; reading: " + c.why +
                   "); starting from defaults" + tail);
    }
    return store;
}

int SqlitePrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = values_.Get<int>(key);
    return value ? *value : defaultValue;
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = values_.Get<float>(key);
    return value ? *value : defaultValue;
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = values_.Get<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

std::vector<PrefsStore::Entry> SqlitePrefsStore::Dump() const { return values_.Dump(); }

bool SqlitePrefsStore::Store(std::string_view key, const std::optional<PrefsValue>& value, std::string& why) {
    sqlite3_stmt* statement = value ? statements_.upsert.get() : statements_.remove.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    if (value) Bind(statement, *value);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    failedCode_ = rc & 0xff;
    why = sqlite3_errmsg(db_.get());
    return false;
}

bool SqlitePrefsStore::Exec(const char* sql, std::string& why) {
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    failedCode_ = rc & 0xff;
    why = sqlite3_errmsg(db_.get());
    return false;
}

bool SqlitePrefsStore::OutOfSpace() const { return failedCode_ == SQLITE_FULL || failedCode_ == SQLITE_IOERR; }

bool SqlitePrefsStore::SaveAfterMakingRoom() {
    if (!db_) return false;
    // The log may only have run past the room it holds: copy it into the file and start it over
    // from its first page, then store what waits in memory. Failing that, cut it to nothing (which
    // fails, harmlessly, when the file itself cannot grow) to give the file room, and try again.
    std::string why;
    bool saved = false;
    for (const int mode : {SQLITE_CHECKPOINT_RESTART, SQLITE_CHECKPOINT_TRUNCATE}) {
        sqlite3_wal_checkpoint_v2(db_.get(), nullptr, mode, nullptr, nullptr);
        if ((saved = Flush(why))) break;
    }
    if (!saved) return false;
    if (!madeRoomTold_) Log::Debug("prefs: " + file_ + " had no room; made some in its log, and saved");
    madeRoomTold_ = true;
    return true;
}

void SqlitePrefsStore::EndGroup() {
    if (failedInGroup_.empty()) return;
    const std::string line = std::move(failedInGroup_);
    failedInGroup_.clear();
    if (SaveAfterMakingRoom())
        saving_ = true;
    else
        Log::Error(line);
}

void SqlitePrefsStore::WriteFailed(const std::string& what, const std::string& why) {
    const bool space = OutOfSpace();
    if (inSql_) {
        // Some errors end the transaction by themselves; whatever it wrote is gone either way.
        std::string ignored;
        if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK", ignored);
        inSql_ = false;
        values_.MarkChangedUnsaved();
    }
    if (!saving_) return;
    saving_ = false;
    std::string line =
        "prefs: cannot " + what + " in " + file_ + ": " + why + "; progress is kept in memory until it can be saved";
    if (space && (nesting_.open() || values_.Undoing())) {
        failedInGroup_ = std::move(line);  // the group ends first; then room is made
        return;
    }
    if (space && SaveAfterMakingRoom())
        saving_ = true;
    else
        Log::Error(line);
}

void SqlitePrefsStore::Write(std::string_view key, std::optional<PrefsValue> value) {
    // Rewriting what the file holds changes nothing: no need to touch it.
    if (value && values_.HoldsSaved(key, *value)) return;
    std::string why;
    const bool stored = saving_ && Store(key, value, why);
    values_.Put(key, value, !stored);
    if (saving_ && !stored)
        WriteFailed(value ? "write '" + std::string(key) + "'" : "delete '" + std::string(key) + "'", why);
}

void SqlitePrefsStore::SetInt(std::string_view key, int value) { Write(key, value); }

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL and the key would read as broken ever after.
    if (std::isnan(value)) {
        Log::Error("prefs: refusing to store NaN under '" + std::string(key) + "'");
        return;
    }
    Write(key, value);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

void SqlitePrefsStore::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void SqlitePrefsStore::DeleteAll() {
    std::string why;
    bool stored = false;
    if (saving_) {
        const ResetOnExit reset{statements_.removeAll.get()};
        const int rc = sqlite3_step(statements_.removeAll.get());
        stored = rc == SQLITE_DONE;
        if (!stored) {
            failedCode_ = rc & 0xff;
            why = sqlite3_errmsg(db_.get());
        }
    }
    for (const auto& key : values_.Keys()) values_.Put(key, std::nullopt, !stored);
    if (saving_ && !stored) WriteFailed("delete every key", why);
}

void SqlitePrefsStore::BeginTransaction() {
    if (!nesting_.Begin()) return;
    values_.BeginUndo();
    if (!saving_) return;
    std::string why;
    if (Exec("BEGIN IMMEDIATE", why))
        inSql_ = true;
    else
        WriteFailed("start a transaction", why);
}

void SqlitePrefsStore::CommitTransaction() {
    const PrefsNesting::End end = nesting_.Commit();
    if (end == PrefsNesting::End::Inner) return;
    if (end == PrefsNesting::End::Rollback) return EndRollback();
    std::string why;
    if (inSql_ && !Exec("COMMIT", why)) WriteFailed("commit", why);
    inSql_ = false;
    values_.DropUndo();
    EndGroup();
}

void SqlitePrefsStore::RollbackTransaction() {
    if (nesting_.Rollback() == PrefsNesting::End::Rollback) EndRollback();
}

void SqlitePrefsStore::EndRollback() {
    std::string why;
    if (inSql_ && !Exec("ROLLBACK", why) && !sqlite3_get_autocommit(db_.get())) {
        // Still inside it: every later write would join it. Stop writing until a retry.
        Log::Error("prefs: cannot roll back in " + file_ + ": " + why);
        saving_ = false;
        writable_ = false;
        statements_ = {};
        db_.reset();
    }
    inSql_ = false;
    values_.Undo();
    EndGroup();
}

bool SqlitePrefsStore::Flush(std::string& why) {
    const auto changes = values_.UnsavedChanges();
    if (changes.empty()) return true;
    if (!Exec("BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    for (const auto& [key, value] : changes) ok = ok && Store(key, value, why);
    ok = ok && Exec("COMMIT", why);
    if (!ok) {
        std::string ignored;
        if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK", ignored);
        return false;
    }
    values_.MarkAllSaved();
    return true;
}

void SqlitePrefsStore::RetrySaving() {
    if (saving_ || nesting_.open()) return;
    if (!writable_) {
        Connection c = ConnectForWriting(file_, kRetryBusyTimeoutMs);
        if (!c.setAside.empty()) setAside_ = c.setAside;
        if (!c.moveFailure.empty()) Complain(c.moveFailure);
        if (!ConnectedForWriting(c)) return;
        Adopt(std::move(c.db), std::move(c.statements), true);
    }
    if (!seen_) {
        // The session started without the player's progress: what the file holds wins over
        // what was played from defaults.
        PrefsTable stored;
        if (!Load(stored)) return;
        int dropped = 0;
        for (const auto& e : stored.Dump()) {
            dropped += values_.IsUnsaved(e.key);
            values_.Put(e.key, *stored.Find(e.key), false);
        }
        seen_ = true;
        if (dropped)
            Log::Error("prefs: " + std::to_string(dropped) + " values played from defaults were dropped for those " +
                       file_ + " holds");
    }
    sqlite3_busy_timeout(db_.get(), kRetryBusyTimeoutMs);
    std::string why;
    const size_t kept = values_.UnsavedChanges().size();
    const bool flushed = Flush(why) || (OutOfSpace() && SaveAfterMakingRoom());
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    if (!flushed) return;
    saving_ = true;
    complaint_.clear();  // a later failure is news again
    Log::Debug("prefs: saving to " + file_ + " again; " + std::to_string(kept) + " kept changes stored");
}

std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const fs::path& file) { return SqlitePrefsStore::Open(file); }

std::optional<std::vector<PrefsStore::Entry>> ReadSqlitePrefsFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Log::Error("prefs: no store at " + file.string());
        return std::nullopt;
    }
    sqlite3* raw = nullptr;
    // A URI, so the file opens read-only even in WAL mode; the characters a URI gives a meaning
    // are escaped so any path names the file it says.
    std::string uri = "file:";
    for (const char ch : file.string()) {
        if (ch == '%' || ch == '?' || ch == '#') {
            static const char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(ch);
            uri += {'%', kHex[b >> 4], kHex[b & 15]};
        } else {
            uri += ch;
        }
    }
    uri += "?mode=ro";
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    SqlitePrefsStore::Db db(raw);
    sqlite3_stmt* statement = nullptr;
    if (rc != SQLITE_OK || sqlite3_prepare_v2(raw, "SELECT key, type, value FROM prefs ORDER BY key", -1, &statement,
                                              nullptr) != SQLITE_OK) {
        Log::Error("prefs: cannot read " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
        return std::nullopt;
    }
    SqlitePrefsStore::Statement owned(statement);
    std::vector<PrefsStore::Entry> entries;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnBytes(statement, 0);
        if (auto value = Decode(statement, 1, 2, key)) entries.push_back(MakePrefsEntry(std::move(key), *value));
    }
    if (step != SQLITE_DONE) {
        Log::Error("prefs: cannot list " + file.string() + ": " + sqlite3_errmsg(raw));
        return std::nullopt;
    }
    return entries;
}

}  // namespace eng
