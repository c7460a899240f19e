#pragma once
// --journal FILE: a store that passes everything to the real one and, once a write has landed,
// appends "key<TAB>type<TAB>value" to FILE and syncs it to disk. A crash test compares the
// journal's last value of every key with what the store holds after a kill.
//
// Before each write a line "?key<TAB>type<TAB>value" goes out (no sync: a kill does not lose
// written bytes), so the checker knows which one write may have committed unjournalled.
// Tabs, line feeds and backslashes in keys and values are written as \t, \n and \\.
//
// A transaction (its outermost scope) is a group: "<TAB>begin<TAB>N", its writes as "?" lines
// only, then "?<TAB>commit<TAB>N" before the store commits and "<TAB>commit<TAB>N" (synced) once
// the group has landed, or "<TAB>rollback<TAB>N" when it was rolled back. A group either landed
// whole or not at all, so after a kill the checker finds all of its writes in the store or none.
// A write confirms only while the store is saving (a write kept in memory has not landed).
//
// Each opening of FILE starts with "<TAB>launch<TAB>": a group left open by a kill ends there,
// so the next launch's "?" lines are its own writes under way, not more of that group.
#include <memory>
#include <string>

#include "engine/PrefsStore.h"

namespace app {

// When FILE cannot be opened for appending, logs it and hands `inner` back unjournalled.
std::unique_ptr<eng::PrefsStore> MakeJournalPrefsStore(std::unique_ptr<eng::PrefsStore> inner, const std::string& file);

// One journal field back to its text; the inverse of what the journal writes.
std::string UnescapeJournalField(const std::string& field);

}  // namespace app
