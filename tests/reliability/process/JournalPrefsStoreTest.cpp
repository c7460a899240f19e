// The write journal the crash runs check the store against: it must confirm exactly the writes
// that landed, and read back what was written whatever the text holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/JournalPrefsStore.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

// The key before the first tab is empty, which sets a marker line apart from the line of a write.
constexpr const char* kLaunch = "\tlaunch\t\n";  // the first line of every opening

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests of one process
        // share the path, so whatever is left there is removed before the directory is made again.
        dir_ = fs::temp_directory_path() / ("skimball-journal-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Reads the file while the store may still be open, so a test sees what has already reached
    // the file and not text waiting in a buffer. Binary mode leaves the bytes as written; a
    // missing file reads as empty.
    std::string Journal() const {
        std::ifstream in(dir_ / "journal.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(JournalTest, ConfirmsEachLandedWriteAfterAnnouncingIt) {
    auto store = app::MakeJournalPrefsStore(eng::OpenSqlitePrefsStore(dir_ / "p.db"), (dir_ / "journal.txt").string());
    store->SetInt("Coin", 120);
    // The nearest float is about 30.4500008, yet the journal is expected to hold the short text
    // 30.45.
    store->SetFloat("curr_speed", 30.45f);
    store->SetString("player_name", "玩家");
    // Comparing the whole file checks the order too: a write is announced and confirmed before the
    // next one is announced.
    EXPECT_EQ(Journal(), std::string(kLaunch) +
                             "?Coin\tint\t120\nCoin\tint\t120\n"
                             "?curr_speed\tfloat\t30.45\ncurr_speed\tfloat\t30.45\n"
                             "?player_name\tstring\t玩家\nplayer_name\tstring\t玩家\n");
    EXPECT_EQ(store->GetInt("Coin", 0), 120);
}

TEST_F(JournalTest, AWriteTheStoreRefusesIsNeverConfirmed) {
    eng::ScopedLogCapture log;
    auto store = app::MakeJournalPrefsStore(eng::OpenSqlitePrefsStore(dir_ / "p.db"), (dir_ / "journal.txt").string());
    store->SetFloat("curr_speed", 2.5f);
    store->SetFloat("curr_speed", std::nanf(""));  // the SQLite store refuses NaN
    // The refused write leaves its "?" line alone at the end, the same trace as a write cut off
    // between announcement and confirmation.
    EXPECT_EQ(Journal(),
              std::string(kLaunch) + "?curr_speed\tfloat\t2.5\ncurr_speed\tfloat\t2.5\n?curr_speed\tfloat\tnan\n");
}

// Only the outermost scope makes a group; its writes are confirmed by the commit alone.
TEST_F(JournalTest, AGroupIsAnnouncedAndConfirmedAsAWhole) {
    auto store = app::MakeJournalPrefsStore(eng::OpenSqlitePrefsStore(dir_ / "p.db"), (dir_ / "journal.txt").string());
    {
        eng::PrefsTransaction tx(*store);
        store->SetInt("Coin", 40);
        {
            // The inner scope and its commit add no marker: in the expected text skin3 follows
            // Coin directly, inside group 1.
            eng::PrefsTransaction inner(*store);
            store->SetInt("skin3", 1);
            inner.Commit();
        }
        tx.Commit();
    }
    {
        // Left without a Commit, so the end of the scope rolls the group back. It still uses up
        // the number 2.
        eng::PrefsTransaction tx(*store);
        store->SetInt("Coin", 0);
    }
    EXPECT_EQ(Journal(), std::string(kLaunch) +
                             "\tbegin\t1\n?Coin\tint\t40\n?skin3\tint\t1\n?\tcommit\t1\n\tcommit\t1\n"
                             "\tbegin\t2\n?Coin\tint\t0\n\trollback\t2\n");
    // 40 comes from the committed group; 0 would mean the rolled back write landed, and -1 that
    // the key is absent.
    EXPECT_EQ(store->GetInt("Coin", -1), 40);
}

// Kept in memory by a store that cannot save, a write reads back but has not landed.
TEST_F(JournalTest, NothingIsConfirmedWhileTheStoreIsNotSaving) {
    eng::ScopedLogCapture log;
    fs::create_directories(dir_ / "p.db");  // a folder where the file should be
    auto store = app::MakeJournalPrefsStore(eng::OpenSqlitePrefsStore(dir_ / "p.db"), (dir_ / "journal.txt").string());
    store->SetInt("Coin", 5);
    {
        eng::PrefsTransaction tx(*store);
        store->SetInt("skin1", 1);
        tx.Commit();
    }
    EXPECT_EQ(store->GetInt("Coin", 0), 5);
    // The commit keeps its "?" line but gets no confirming one, just like the single write before
    // it.
    EXPECT_EQ(Journal(), std::string(kLaunch) + "?Coin\tint\t5\n\tbegin\t1\n?skin1\tint\t1\n?\tcommit\t1\n");
}

TEST_F(JournalTest, TabsLineFeedsAndBackslashesRoundTrip) {
    auto store = app::MakeJournalPrefsStore(eng::MakeMemoryPrefsStore(), (dir_ / "journal.txt").string());
    // The text ends in a backslash and the letter t, which must not come back as a tab.
    const std::string odd = "a\tb\nc\\d\\t";
    store->SetString(odd, odd);
    const std::string journal = Journal();
    const size_t confirmed = journal.find('\n', journal.find('\n') + 1) + 1;  // after the launch and "?" lines
    const std::string line = journal.substr(confirmed);
    // Two tabs and one line feed are the separators of the line itself, so those inside the key
    // and the value must have been escaped.
    ASSERT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    EXPECT_EQ(app::UnescapeJournalField(line.substr(0, a)), odd);
    // The value starts after the second tab and stops before the final line feed, which leaves
    // size - (b + 1) - 1 characters.
    EXPECT_EQ(app::UnescapeJournalField(line.substr(b + 1, line.size() - b - 2)), odd);
}

TEST_F(JournalTest, AJournalThatCannotBeOpenedLeavesTheStoreWorking) {
    eng::ScopedLogCapture log;
    // The parent folders do not exist, and opening a file for writing does not create them.
    auto store = app::MakeJournalPrefsStore(eng::MakeMemoryPrefsStore(), (dir_ / "no" / "such" / "j.txt").string());
    ASSERT_TRUE(store);
    store->SetInt("Coin", 5);
    EXPECT_EQ(store->GetInt("Coin", 0), 5);
    EXPECT_TRUE(log->Contains("journal: cannot open", eng::LogLevel::Error));
}

}  // namespace
