#pragma once
// Preferences in the browser's storage: every value in one JSON text under one storage key, read
// once at start and written through after every change (once per outermost transaction), so a
// reload or a closed tab keeps everything set before it. Nothing stored is dropped unread: a text
// that is not a usable store is set aside whole under another key (logged) and the store starts
// fresh, as the SQLite store does with a broken file (a text it cannot set aside is not written
// over); entries it cannot read (an unknown form, a number outside its type) are set aside
// together, with one log line, and the rest is used.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/PrefsNesting.h"
#include "engine/PrefsStore.h"
#include "engine/PrefsValue.h"

namespace eng::web {

// A synchronous string store such as the page's localStorage.
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> Read(const std::string& key) = 0;
    // False when the text could not be kept (storage full or switched off).
    virtual bool Write(const std::string& key, const std::string& text) = 0;
};

class BrowserPrefsStore final : public PrefsStore {
public:
    static constexpr const char* kKey = "skimball.prefs";
    static constexpr const char* kSetAsideKey = "skimball.prefs.broken";
    static constexpr int kMaxSetAside = 9;  // kSetAsideKey, then kSetAsideKey.2 ... .9

    explicit BrowserPrefsStore(std::unique_ptr<TextStorage> storage);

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
    bool Saving() const override { return !writeFailed_; }
    void RetrySaving() override {
        if (!nesting_.open()) Flush();
    }
    std::string SetAside() const override { return setAside_; }

    // The stored form of these values.
    using Values = std::map<std::string, PrefsValue, std::less<>>;
    static std::string Encode(const Values& values);

private:
    void Load();
    // The key the text now lies under; none when it could not be kept.
    std::optional<std::string> PutAside(const std::string& text);
    bool PlaceUnreadable();
    void EndRollback();  // the outermost group given up: back to the values before it
    void Changed();
    void Flush();
    template <typename T>
    const T* Find(std::string_view key) const;

    std::unique_ptr<TextStorage> storage_;
    Values values_;
    std::optional<Values> before_;  // the values when the outermost transaction began
    PrefsNesting nesting_;
    bool dirty_ = false;
    bool writeFailed_ = false;             // logged once, until a write succeeds again
    std::string keepUnread_;               // unread entries that could not be set aside: written back as found
    std::optional<std::string> unplaced_;  // an unreadable stored text not yet set aside: nothing goes over it
    std::string setAside_;                 // the key an unreadable text or entry last went under
};

// The page's localStorage; only in the browser build.
std::unique_ptr<TextStorage> MakeLocalStorage();
// From now on the page's localStorage refuses every write of this game: another tab plays.
void CloseLocalStorage();

}  // namespace eng::web
