#pragma once
// Moving progress in and out of the preference store as a save code. An import replaces the
// player's progress by a code's in one transaction (a kill leaves the old progress or the new,
// whole) and keeps the replaced progress aside in the store, in the same transaction, so that one
// undo brings it back. What is not progress (the consent, the name, the first-run hints) stays.
#include <optional>
#include <string>

#include "game/SaveCode.h"

class SaveTransfer {
public:
    // The replaced progress: its code, then a line feed and the sign-in's paid list.
    static constexpr const char* kUndoKey = "save_undo";

    // The progress in the store, as the game reads it (odd stored values read as the game reads them).
    static SaveProgress Read();
    static std::string ExportCode() { return SaveCode::Encode(Read()); }

    // Replaces the progress by `progress`, keeping what it replaces for Undo.
    static void Import(const SaveProgress& progress);
    // The progress an undo would bring back; empty when none is kept (or it cannot be read: logged).
    static std::optional<SaveProgress> KeptAside();
    // Puts the kept progress back and forgets it; false when none was kept.
    static bool Undo();

    // One line of what a code holds, for the player and the command line:
    // "金币 1.2K · 等级 3/2/1 · 皮肤 2 · 关卡 5".
    static std::string Summary(const SaveProgress& progress);
};
