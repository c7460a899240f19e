#pragma once
// --export-save and --import-save: the save code from the command line, for players and support.
// Both stop the program; neither starts the game.
#include <functional>
#include <memory>

#include "app/AppOptions.h"
#include "engine/PrefsStore.h"

namespace app {

// Prints the save code of the store at --prefs (or the default one), read without changing it;
// 0, or 1 when there is no store to read.
int ExportSave(const AppOptions& o);

// Reads the code first: one that cannot be read is refused on stderr with status 1 before any
// store is opened. Otherwise opens the store with `open`, replaces its progress (keeping the old
// aside for the game's 撤销) and prints what it imported; 1 when the store cannot keep it.
int ImportSave(const AppOptions& o, const std::function<std::unique_ptr<eng::PrefsStore>()>& open);

}  // namespace app
