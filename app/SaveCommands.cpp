/*
 * Carries a player's progress between a store file and a save code. Exporting copies the file's
 * entries into a memory store and installs that one, so the code is built without the file being
 * opened for writing; importing decodes the code, installs the store it is handed and replaces the
 * progress there. SaveTransfer is called only after the install, because it is given no store of
 * its own.
 */
#include "app/SaveCommands.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "game/SaveTransfer.h"

namespace app {

namespace {

// The entries of a store file in a memory store, so the game's own reading applies to them.
std::unique_ptr<eng::PrefsStore> InMemory(const std::vector<eng::PrefsStore::Entry>& entries) {
    auto store = eng::MakeMemoryPrefsStore();
    for (const auto& e : entries) {
        if (e.type == "int") {
            int v = 0;
            const auto [p, ec] = std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
            // The whole text has to parse: "12" is stored, while "12x", an empty text or a number
            // too large for int leaves the key out.
            if (ec == std::errc() && p == e.value.data() + e.value.size()) store->SetInt(e.key, v);
        } else if (e.type == "float") {
            store->SetFloat(e.key, std::strtof(e.value.c_str(), nullptr));
        } else {
            store->SetString(e.key, e.value);
        }
    }
    return store;
}

}  // namespace

int ExportSave(const AppOptions& o) {
    const std::filesystem::path file = o.prefs.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(o.prefs);
    const auto entries = eng::ReadSqlitePrefsFile(file);
    if (!entries) return 1;
    eng::PlayerPrefs::Install(InMemory(*entries));
    std::printf("%s\n", SaveTransfer::ExportCode().c_str());
    return 0;
}

int ImportSave(const AppOptions& o, const std::function<std::unique_ptr<eng::PrefsStore>()>& open) {
    const SaveCode::Read read = SaveCode::Decode(o.importSave.value_or(""));
    if (!read.progress) {
        std::fprintf(stderr, "%s: %s; nothing was changed\n", SaveCode::kRefused, read.why.c_str());
        return 1;
    }
    auto store = open();
    if (!store) return 1;
    eng::PlayerPrefs::Install(std::move(store));
    // Taken before the import replaces it, for the "kept aside" line at the end.
    const SaveProgress before = SaveTransfer::Read();
    SaveTransfer::Import(*read.progress);
    // Comes before the success lines, so they are printed only for a store that reports it is
    // saving.
    if (!eng::PlayerPrefs::Store().Saving()) {
        std::fprintf(stderr, "the store cannot be written now; nothing was imported\n");
        return 1;
    }
    std::printf("imported: %s\n", SaveTransfer::Summary(*read.progress).c_str());
    std::printf("kept aside: %s (撤销 in the game's 存档 panel brings it back)\n",
                SaveTransfer::Summary(before).c_str());
    return 0;
}

}  // namespace app
