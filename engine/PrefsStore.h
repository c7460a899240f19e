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
    // them all). Scopes nest and join the outermost one, which alone commits. A rollback, of any
    // scope, drops every write of the outermost one when that one ends. Use PrefsTransaction rather
    // than calling these directly.
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;

    // False while writes cannot reach lasting storage (a read-only or locked file, a full disk):
    // they are kept in memory, read back as written, and stored by a later RetrySaving.
    virtual bool Saving() const { return true; }
    // Tries to store what is kept in memory; does nothing, and touches no file, while saving.
    virtual void RetrySaving() {}
    // Where stored progress that could not be read was set aside (a file, a storage key), the
    // store starting afresh; empty when nothing was.
    virtual std::string SetAside() const { return {}; }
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
// usable database is moved aside (logged) and replaced by a fresh store. A file that cannot be
// written is read as it is, and writes are kept in memory until it can (see Saving).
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
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) {
        Store().SetInt(key, value);
        Changed();
    }
    static void SetFloat(std::string_view key, float value) {
        Store().SetFloat(key, value);
        Changed();
    }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
        Changed();
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) {
        Store().DeleteKey(key);
        Changed();
    }
    // Moves on at every write, deletion, rollback and installed store, so what is read every frame
    // can be read again only when it may have changed.
    static unsigned long changes() { return changes_; }
    static void Changed() { ++changes_; }

    // Retries the installed store's saving; the scene calls it at each load and on resume.
    static void RetrySaving() { Store().RetrySaving(); }
    // True once each time the store has stopped saving, for telling the player; polled per frame.
    static bool TakeSavingNotice();
    // True once when the installed store has set aside stored progress it could not read.
    static bool TakeSetAsideNotice();

private:
    static inline unsigned long changes_ = 1;
};

}  // namespace eng
