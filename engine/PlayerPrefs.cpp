#include "engine/PrefsStore.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace eng {

namespace {

std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store = MakeMemoryPrefsStore();
    return store;
}

// Unset and empty mean the same, as the XDG rules ask.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Whether the player was told that the installed store stopped saving.
bool& SavingNoticeGiven() {
    static bool given = false;
    return given;
}

// What the player was last told the installed store set aside.
std::string& SetAsideTold() {
    static std::string told;
    return told;
}

std::filesystem::path HomeFolder() {
    if (const char* home = Env("HOME")) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

void PlayerPrefs::Install(std::unique_ptr<PrefsStore> store) {
    Installed() = store ? std::move(store) : MakeMemoryPrefsStore();
    Changed();
    SavingNoticeGiven() = false;
    SetAsideTold().clear();
}

PrefsStore& PlayerPrefs::Store() { return *Installed(); }

bool PlayerPrefs::TakeSavingNotice() {
    bool& given = SavingNoticeGiven();
    if (Store().Saving()) {
        given = false;  // saving again: a later stop is news
        return false;
    }
    if (given) return false;
    given = true;
    return true;
}

bool PlayerPrefs::TakeSetAsideNotice() {
    std::string where = Store().SetAside();
    if (where.empty() || where == SetAsideTold()) return false;
    SetAsideTold() = std::move(where);
    return true;
}

PrefsTransaction::PrefsTransaction(PrefsStore& store) : store_(store) { store_.BeginTransaction(); }

PrefsTransaction::PrefsTransaction() : PrefsTransaction(PlayerPrefs::Store()) {}

PrefsTransaction::~PrefsTransaction() {
    if (!open_) return;
    store_.RollbackTransaction();
    PlayerPrefs::Changed();
}

void PrefsTransaction::Commit() {
    if (!open_) return;
    open_ = false;
    store_.CommitTransaction();
    PlayerPrefs::Changed();  // an inner scope's rollback takes effect here
}

std::filesystem::path DefaultPrefsPath() {
    if (const char* file = Env("SKIMBALL_PREFS")) return file;
    // A relative XDG_DATA_HOME is to be ignored, else the store would follow the working folder.
    const char* xdg = Env("XDG_DATA_HOME");
    const bool useXdg = xdg && std::filesystem::path(xdg).is_absolute();
    const std::filesystem::path data = useXdg ? std::filesystem::path(xdg) : HomeFolder() / ".local" / "share";
    return data / "skimball" / "prefs.db";
}

}  // namespace eng
