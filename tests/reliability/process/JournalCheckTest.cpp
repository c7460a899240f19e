// The checker behind the kill runs: a write begun before one kill and never confirmed may have
// landed, and it must still count as landed after later launches have written other keys.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/PrefsStore.h"

namespace {

struct Case {
    const char* what;
    int stored;
    int exitCode;
};

int Check(const std::filesystem::path& db, const std::filesystem::path& journal) {
    const std::string command = std::string(SKIMBALL_JOURNAL_CHECK) + " " + db.string() + " " + journal.string() + " > /dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(JournalCheck, AWriteUnderWayAtAnEarlierKillMayHaveLanded) {
    const Case cases[] = {
        {"the last confirmed value", 180, 0},
        {"the unconfirmed write of the earlier launch", 181, 0},
        {"neither", 179, 1},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-journal-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        const auto db = dir / "prefs.db", journal = dir / "journal.txt";
        std::filesystem::remove(db);
        {
            auto store = eng::OpenSqlitePrefsStore(db);
            store->SetInt("level_num", c.stored);
            store->SetInt("init_speed", 29);
        }
        // Launch one confirms 180 and is killed while writing 181; launch two writes another key.
        std::ofstream(journal, std::ios::trunc) << "level_num\tint\t180\n?level_num\tint\t181\n"
                                                   "?init_speed\tint\t29\ninit_speed\tint\t29\n";
        EXPECT_EQ(Check(db, journal), c.exitCode) << c.what;
    }
    std::filesystem::remove_all(dir);
}
