#pragma once
// The values a store shows, held in memory: the whole memory store, and the SQLite store's read
// cache. Each key may be marked unsaved (not yet in lasting storage; a delete not yet stored is kept
// as an empty unsaved slot). While a transaction is open, the first change of each key records what
// it held before, so a rollback puts back values and marks alike.
#include "engine/PrefsStore.h"
#include "engine/PrefsValue.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class PrefsTable {
public:
    // Null when the key is absent or deleted.
    const PrefsValue* Find(std::string_view key) const;
    template <typename T>
    const T* Get(std::string_view key) const {
        const PrefsValue* value = Find(key);
        return value ? std::get_if<T>(value) : nullptr;
    }
    // True when the key holds exactly `value` (floats bit for bit) and it is saved.
    bool HoldsSaved(std::string_view key, const PrefsValue& value) const;

    // Sets `key`, or deletes it when `value` is empty.
    void Put(std::string_view key, std::optional<PrefsValue> value, bool unsaved);
    std::vector<std::string> Keys() const;
    std::vector<PrefsStore::Entry> Dump() const;

    void BeginUndo();
    void DropUndo();
    void Undo();
    bool Undoing() const { return undo_.has_value(); }
    // Every key changed since BeginUndo becomes unsaved: its transaction did not reach storage.
    void MarkChangedUnsaved();

    using Change = std::pair<std::string, std::optional<PrefsValue>>;
    std::vector<Change> UnsavedChanges() const;
    bool IsUnsaved(std::string_view key) const;
    void MarkAllSaved();

private:
    struct Slot {
        std::optional<PrefsValue> value;
        bool unsaved = false;
    };
    std::map<std::string, Slot, std::less<>> slots_;
    std::optional<std::map<std::string, std::optional<Slot>, std::less<>>> undo_;
};

}  // namespace eng
