#pragma once
// Persistent key-value preferences: int, float and string values under string keys.
// A key holds one value of one type; writing another type replaces it. Reading a key that is absent,
// or that holds another type, yields the caller's default.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Every key with its value as text and its type name ("int", "float", "string"), sorted by key;
    // for --dump-prefs and tests.
    struct Entry {
        std::string key;
        std::string type;
        std::string value;
    };
    virtual std::vector<Entry> Dump() const = 0;

    // Writes made between Begin and Commit land together or not at all (a kill in between loses
    // them all). Scopes nest; only the outermost one commits. Rollback drops every write of the
    // outermost scope. Use PrefsTransaction rather than calling these directly.
    virtual void BeginTransaction() {}
    virtual void CommitTransaction() {}
    virtual void RollbackTransaction() {}
};

// One group of writes that must move together (a price paid and what it bought). Rolls back
// unless Commit() was called.
class PrefsTransaction {
public:
    explicit PrefsTransaction(PrefsStore& store);
    PrefsTransaction();  // on PlayerPrefs::Store()
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;
    void Commit();

private:
    PrefsStore& store_;
    bool open_ = true;
};

// Kept in memory only; for tests.
std::unique_ptr<PrefsStore> MakeMemoryPrefsStore();

// Backed by one SQLite file; every write is committed before it returns. A file that is not a
// usable database is moved aside (logged) and replaced by a fresh store.
std::unique_ptr<PrefsStore> OpenSqlitePrefsStore(const std::filesystem::path& file);

// Every entry of the store in this file, read without changing it (no file is made, nothing is
// moved aside); nullopt (logged) when it cannot be read.
std::optional<std::vector<PrefsStore::Entry>> ReadSqlitePrefsFile(const std::filesystem::path& file);

// Where the store lives by default: $SKIMBALL_PREFS if set, else $XDG_DATA_HOME/skimball/prefs.db,
// else ~/.local/share/skimball/prefs.db.
std::filesystem::path DefaultPrefsPath();

// The store the game uses. Tests install a memory store; the executable installs the SQLite one.
// Starts as a memory store so nothing ever reads through a null store.
class PlayerPrefs {
public:
    static void Install(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
};

}  // namespace eng
