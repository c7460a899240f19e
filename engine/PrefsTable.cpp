/*
 * Keeps typed values in one ordered map, with an optional undo log beside it. New values and
 * deletes come in through Put, which logs a key's former slot before touching it; Undo writes
 * those slots back, while DropUndo lets the changes stand. The unsaved mark lives in the slot, so
 * UnsavedChanges can list what is still to be stored and MarkAllSaved can clear it afterwards.
 */
#include "engine/PrefsTable.h"

#include <cstring>

namespace eng {

const PrefsValue* PrefsTable::Find(std::string_view key) const {
    const auto it = slots_.find(key);
    return it == slots_.end() || !it->second.value ? nullptr : &*it->second.value;
}

bool PrefsTable::HoldsSaved(std::string_view key, const PrefsValue& value) const {
    const auto it = slots_.find(key);
    // An unsaved value does not count even when equal, since storage may still hold something
    // else.
    if (it == slots_.end() || it->second.unsaved || !it->second.value) return false;
    const PrefsValue& held = *it->second.value;
    if (held.index() != value.index()) return false;
    // -0.0 == 0.0, yet they are different values to keep.
    if (const float* f = std::get_if<float>(&held)) return std::memcmp(f, &std::get<float>(value), sizeof *f) == 0;
    return held == value;
}

void PrefsTable::Put(std::string_view key, std::optional<PrefsValue> value, bool unsaved) {
    const auto it = slots_.find(key);
    // Just the first change of a key is logged: after 1, 2, 3 the log still holds 1. An empty log
    // entry means the key had no slot, so Undo erases it.
    if (undo_ && undo_->find(key) == undo_->end())
        undo_->emplace(std::string(key), it == slots_.end() ? std::nullopt : std::optional<Slot>(it->second));
    // A delete that is already stored needs no slot. An unsaved one falls through and stays as an
    // empty slot, or UnsavedChanges could not report it.
    if (!value && !unsaved) {
        if (it != slots_.end()) slots_.erase(it);
        return;
    }
    Slot slot{std::move(value), unsaved};
    if (it != slots_.end())
        it->second = std::move(slot);
    else
        slots_.emplace(std::string(key), std::move(slot));
}

std::vector<std::string> PrefsTable::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, slot] : slots_)
        if (slot.value) keys.push_back(key);
    return keys;
}

std::vector<PrefsStore::Entry> PrefsTable::Dump() const {
    std::vector<PrefsStore::Entry> entries;
    entries.reserve(slots_.size());
    for (const auto& [key, slot] : slots_)
        if (slot.value) entries.push_back(MakePrefsEntry(key, *slot.value));
    return entries;
}

void PrefsTable::BeginUndo() { undo_.emplace(); }

void PrefsTable::DropUndo() { undo_.reset(); }

void PrefsTable::Undo() {
    if (!undo_) return;
    for (auto& [key, before] : *undo_) {
        if (before)
            slots_.insert_or_assign(key, std::move(*before));
        else
            slots_.erase(key);
    }
    undo_.reset();
}

void PrefsTable::MarkChangedUnsaved() {
    if (!undo_) return;
    // The [] is needed for a key whose slot Put erased as a stored delete: it makes an empty slot
    // again, which now stands for a delete still to be stored.
    for (const auto& [key, before] : *undo_) slots_[key].unsaved = true;
}

std::vector<PrefsTable::Change> PrefsTable::UnsavedChanges() const {
    std::vector<Change> changes;
    for (const auto& [key, slot] : slots_)
        if (slot.unsaved) changes.emplace_back(key, slot.value);
    return changes;
}

bool PrefsTable::IsUnsaved(std::string_view key) const {
    const auto it = slots_.find(key);
    return it != slots_.end() && it->second.unsaved;
}

void PrefsTable::MarkAllSaved() {
    for (auto it = slots_.begin(); it != slots_.end();) {
        // An empty slot was a pending delete; once stored it has nothing left to record.
        if (!it->second.value) {
            it = slots_.erase(it);
            continue;
        }
        it->second.unsaved = false;
        ++it;
    }
}

}  // namespace eng
