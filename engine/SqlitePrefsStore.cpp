#include "engine/SqlitePrefsStore.h"

#include "engine/Log.h"
#include "engine/MemoryPrefsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Broken means the file is there but is not our database: it goes aside. Failed means we could
// not get at it at all (locked, unreadable, a folder): it stays where it is.
enum class OpenStatus { Ok, Broken, Failed };

struct Connection {
    OpenStatus status = OpenStatus::Failed;
    std::string why;
    SqlitePrefsStore::Db db;
    SqlitePrefsStore::Statements statements;
};

constexpr int kBusyTimeoutMs = 1000;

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

bool QuickCheck(Connection& c) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(c.db.get(), "PRAGMA quick_check(1)", -1, &raw, nullptr);
    const SqlitePrefsStore::Statement check(raw);
    if (prepared != SQLITE_OK) return Fail(c, StatusOf(prepared), sqlite3_errmsg(c.db.get()));
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return Fail(c, StatusOf(rc), sqlite3_errmsg(c.db.get()));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string result = text ? text : "";
    return result == "ok" || Fail(c, OpenStatus::Broken, "quick_check: " + result);
}

Connection Connect(const fs::path& file) {
    Connection c;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(c, StatusOf(rc), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return c;
    }
    sqlite3_busy_timeout(c.db.get(), kBusyTimeoutMs);
    auto& s = c.statements;
    // Nothing may change the file before it has proved to be ours, or the copy set aside would
    // no longer be what the player had: the journal mode switch comes last.
    const bool ok = QuickCheck(c) && Exec(c, kCreateTable) &&
                    Prepare(c, "SELECT type, value FROM prefs WHERE key = ?1", s.select) &&
                    Prepare(c, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", s.upsert) &&
                    Prepare(c, "SELECT 1 FROM prefs WHERE key = ?1", s.exists) &&
                    Prepare(c, "DELETE FROM prefs WHERE key = ?1", s.remove) &&
                    Prepare(c, "DELETE FROM prefs", s.removeAll) &&
                    Prepare(c, "SELECT key, type, value FROM prefs ORDER BY key", s.dump) &&
                    Exec(c, "PRAGMA journal_mode=WAL") && Exec(c, "PRAGMA synchronous=FULL");
    if (ok) c.status = OpenStatus::Ok;
    return c;
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Renames the broken file (and any journal beside it, which would otherwise be replayed into the
// fresh one) to <file>.corrupt-<timestamp>; never deletes the player's data.
bool MoveAside(const fs::path& file, const std::string& why) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        Log::Error("prefs: " + file.string() + " is not a usable database (" + why + ") and cannot be moved to " +
                   target.string() + ": " + ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, target.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    Log::Error("prefs: " + file.string() + " is not a usable database (" + why + "); moved it to " +
               target.string() + " and started a fresh store");
    return true;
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

}  // namespace

void SqlitePrefsStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqlitePrefsStore::SqlitePrefsStore(Db db, Statements statements, std::string file)
    : db_(std::move(db)), statements_(std::move(statements)), file_(std::move(file)) {}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) Log::Error("prefs: cannot create " + file.parent_path().string() + ": " + ec.message());

    Connection c = Connect(file);
    if (c.status == OpenStatus::Broken) {
        c.statements = {};  // finalize first so the close below really lets go of the file
        c.db.reset();
        if (!MoveAside(file, c.why)) return nullptr;
        c = Connect(file);
    }
    if (c.status != OpenStatus::Ok) {
        Log::Error("prefs: cannot open " + file.string() + ": " + c.why);
        return nullptr;
    }
    return std::unique_ptr<SqlitePrefsStore>(
        new SqlitePrefsStore(std::move(c.db), std::move(c.statements), file.string()));
}

std::optional<PrefsValue> SqlitePrefsStore::Read(std::string_view key) const {
    sqlite3_stmt* statement = statements_.select.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return Decode(statement, 0, 1, key);
    if (rc != SQLITE_DONE) {
        Log::Error("prefs: cannot read '" + std::string(key) + "' from " + file_ + ": " + sqlite3_errmsg(db_.get()));
    }
    return std::nullopt;
}

int SqlitePrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto value = Read(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : defaultValue;
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Read(key);
    return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : defaultValue;
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Read(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(std::move(*value))
                                                                 : std::string(defaultValue);
}

void SqlitePrefsStore::RunWrite(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        Log::Error("prefs: cannot " + std::string(what) + " in " + file_ + ": " + sqlite3_errmsg(db_.get()));
    }
}

void SqlitePrefsStore::Write(std::string_view key, const PrefsValue& value) {
    sqlite3_stmt* statement = statements_.upsert.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    sqlite3_bind_text(statement, 2, PrefsTypeName(value), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
    } else {
        BindText(statement, 3, std::get<std::string>(value));
    }
    RunWrite(statement, "write '" + std::string(key) + "'");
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

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = statements_.exists.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error("prefs: cannot read '" + std::string(key) + "' from " + file_ + ": " + sqlite3_errmsg(db_.get()));
    }
    return rc == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = statements_.remove.get();
    const ResetOnExit reset{statement};
    BindText(statement, 1, key);
    RunWrite(statement, "delete '" + std::string(key) + "'");
}

void SqlitePrefsStore::DeleteAll() {
    const ResetOnExit reset{statements_.removeAll.get()};
    RunWrite(statements_.removeAll.get(), "delete every key");
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::Dump() const {
    sqlite3_stmt* statement = statements_.dump.get();
    const ResetOnExit reset{statement};
    std::vector<Entry> entries;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnBytes(statement, 0);
        if (auto value = Decode(statement, 1, 2, key)) entries.push_back(MakePrefsEntry(std::move(key), *value));
    }
    if (rc != SQLITE_DONE) Log::Error("prefs: cannot list " + file_ + ": " + sqlite3_errmsg(db_.get()));
    return entries;
}

std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const fs::path& file) {
    if (auto store = SqlitePrefsStore::Open(file)) return store;
    Log::Error("prefs: keeping preferences in memory only for this session");
    return MakeMemoryPrefsStore();
}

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
    if (rc != SQLITE_OK ||
        sqlite3_prepare_v2(raw, "SELECT key, type, value FROM prefs ORDER BY key", -1, &statement, nullptr) != SQLITE_OK) {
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
