// The checker behind the kill runs: a write begun before one kill and never confirmed may have
// landed, and it must still count as landed after later launches have written other keys.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/JournalPrefsStore.h"
#include "engine/PrefsStore.h"

namespace {

struct Case {
    const char* what;
    int stored;
    int exitCode;
};

int Check(const std::filesystem::path& db, const std::filesystem::path& journal, const std::string& options = "") {
    const std::string command =
        std::string(SKIMBALL_JOURNAL_CHECK) + " " + db.string() + " " + journal.string() + options + " > /dev/null";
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

namespace {

using Stored = std::vector<std::pair<const char*, std::optional<int>>>;  // empty: absent

struct GroupCase {
    const char* what;
    std::string journal;
    Stored stored;
    int exitCode;
    const char* options = "";
};

// Gold 100 confirmed, then a purchase of skin3 for 60 as one group.
constexpr const char* kBefore = "Coin\tint\t100\n";
constexpr const char* kGroup = "\tbegin\t1\n?Coin\tint\t40\n?skin3\tint\t1\n";

}  // namespace

TEST(JournalCheck, AGroupIsInTheStoreWholeOrNotAtAll) {
    const std::string before = kBefore, group = kGroup;
    const std::string underWay = before + group + "?\tcommit\t1\n";
    const std::string confirmed = underWay + "\tcommit\t1\n";
    const std::string unfinished = before + group;
    const GroupCase cases[] = {
        {"commit under way, landed", underWay, {{"Coin", 40}, {"skin3", 1}}, 0},
        {"commit under way, not landed", underWay, {{"Coin", 100}, {"skin3", {}}}, 0},
        {"commit under way, price paid only", underWay, {{"Coin", 40}, {"skin3", {}}}, 1},
        {"commit under way, skin granted only", underWay, {{"Coin", 100}, {"skin3", 1}}, 1},
        {"committed", confirmed, {{"Coin", 40}, {"skin3", 1}}, 0},
        {"committed but not in the store", confirmed, {{"Coin", 100}, {"skin3", {}}}, 1},
        {"killed before the commit", unfinished, {{"Coin", 100}, {"skin3", {}}}, 0},
        {"killed before the commit, yet landed", unfinished, {{"Coin", 40}, {"skin3", 1}}, 1},
        {"killed before the commit, yet landed, and launched again",
         unfinished + "\tlaunch\t\n?Coin\tint\t40\n",
         {{"Coin", 40}, {"skin3", 1}},
         1},
        // Once the game writes groups, a level bought outside one could split from its price.
        {"a level outside a group",
         confirmed + "?gold_level\tint\t2\ngold_level\tint\t2\n",
         {{"Coin", 40}, {"skin3", 1}, {"gold_level", 2}},
         1},
        {"a tolerated key outside a group",
         confirmed + "?level_num\tint\t2\nlevel_num\tint\t2\n",
         {{"Coin", 40}, {"skin3", 1}, {"level_num", 2}},
         0,
         " --tolerate level_num"},
        // A later write of the price leaves only the skin to check: either value of it holds.
        {"price written again after the kill",
         underWay + "?Coin\tint\t7\nCoin\tint\t7\n",
         {{"Coin", 7}, {"skin3", {}}},
         0},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-group-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const GroupCase& c : cases) {
        const auto db = dir / "prefs.db", journal = dir / "journal.txt";
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
        {
            auto store = eng::OpenSqlitePrefsStore(db);
            for (const auto& [key, value] : c.stored)
                if (value) store->SetInt(key, *value);
        }
        std::ofstream(journal, std::ios::trunc) << c.journal;
        EXPECT_EQ(Check(db, journal, c.options), c.exitCode) << c.what;
    }
    std::filesystem::remove_all(dir);
}

namespace {

// The real store, and a SIGKILL of the process once `writes` writes have returned from it: after
// the store's commit, before the journal can confirm it.
class DiesAfterWrites final : public eng::PrefsStore {
public:
    DiesAfterWrites(std::unique_ptr<eng::PrefsStore> inner, int writes) : inner_(std::move(inner)), left_(writes) {}

    int GetInt(std::string_view key, int d) const override { return inner_->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner_->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override { return inner_->GetString(key, d); }
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    std::vector<Entry> Dump() const override { return inner_->Dump(); }
    bool Saving() const override { return inner_->Saving(); }
    void SetInt(std::string_view key, int v) override {
        inner_->SetInt(key, v);
        Wrote();
    }
    void SetFloat(std::string_view key, float v) override {
        inner_->SetFloat(key, v);
        Wrote();
    }
    void SetString(std::string_view key, std::string_view v) override {
        inner_->SetString(key, v);
        Wrote();
    }
    void DeleteKey(std::string_view key) override {
        inner_->DeleteKey(key);
        Wrote();
    }
    void DeleteAll() override {
        inner_->DeleteAll();
        Wrote();
    }
    void BeginTransaction() override { inner_->BeginTransaction(); }
    void CommitTransaction() override { inner_->CommitTransaction(); }
    void RollbackTransaction() override { inner_->RollbackTransaction(); }

private:
    void Wrote() {
        if (--left_ == 0) std::raise(SIGKILL);
    }
    std::unique_ptr<eng::PrefsStore> inner_;
    int left_;
};

// One launch of the game as its own process, killed by SIGKILL where `play` says.
void Launch(const std::filesystem::path& db, const std::filesystem::path& journal, int writes,
            void (*play)(eng::PrefsStore&)) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = app::MakeJournalPrefsStore(
            std::make_unique<DiesAfterWrites>(eng::OpenSqlitePrefsStore(db), writes), journal.string());
        play(*store);
        std::_Exit(3);  // not killed: the launch tested nothing
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

}  // namespace

// A launch killed inside a group leaves it open in the journal; what the next launch had under
// way at its own kill is a write of that launch, which may have landed, not one of the dead group.
TEST(JournalCheck, AGroupOpenAtAKillEndsWithItsLaunch) {
    struct Next {
        const char* what;
        void (*play)(eng::PrefsStore&);
    };
    const Next cases[] = {
        {"a delete landed", [](eng::PrefsStore& s) { s.DeleteKey("offline_left_at"); }},
        {"a write landed", [](eng::PrefsStore& s) { s.SetString("offline_left_at", "1798225913"); }},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("skimball-launch-check-" + std::to_string(::getpid()));
    for (const Next& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto db = dir / "prefs.db", journal = dir / "journal.txt";
        // Confirms the leave time, then dies inside a group, after its writes and before its commit.
        Launch(db, journal, 3, [](eng::PrefsStore& s) {
            s.SetString("offline_left_at", "1798225900");
            s.BeginTransaction();
            s.SetInt("offline_gold", 0);
            s.DeleteKey("offline_left_at");
        });
        Launch(db, journal, 1, c.play);
        EXPECT_EQ(Check(db, journal), 0) << c.what;
    }
    std::filesystem::remove_all(dir);
}
