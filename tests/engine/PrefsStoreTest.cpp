#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "tests/engine/FaultyVfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace {

// Owns a new folder and removes it with all its contents at the end. As a fixture member it
// outlives the stores a test body holds as locals, so those are closed before their files vanish.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // The process id and a random number keep apart test processes running side by side and
        // several folders within one process.
        path_ =
            fs::temp_directory_path() / ("skimball-prefs-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored; an exception leaving a destructor would
        // end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Lets floats be compared by representation: 0.0f == -0.0f is true, so a plain comparison would
// miss a lost sign. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Binary mode keeps each byte as it is, since the result is compared with a copy. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file set aside stays in the same folder with ".corrupt-" and a suffix after its name. Its -wal
// and -shm companions are skipped, so each breakage counts once.
std::vector<fs::path> CorruptCopies(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    return found;
}

int ErrorLines(eng::ScopedLogCapture& log) {
    int n = 0;
    // The comparison adds 1 for an error line and 0 for others.
    for (const auto& line : log->Lines()) n += line.level == eng::LogLevel::Error;
    return n;
}

// Runs raw SQL on a store file, for planting rows the store itself would never write.
void RawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    // The message was allocated by SQLite and must be released by it; a null pointer is fine here.
    sqlite3_free(error);
    sqlite3_close(db);
}

// ---- Behaviour both stores share -------------------------------------------------------------

enum class Kind { Memory, Sqlite };

class PrefsStoreTest : public ::testing::TestWithParam<Kind> {
protected:
    fs::path File() const { return dir_.Path() / "prefs.db"; }
    std::unique_ptr<eng::PrefsStore> Open() const {
        return GetParam() == Kind::Memory ? eng::MakeMemoryPrefsStore() : eng::OpenSqlitePrefsStore(File());
    }
    // The memory store cannot be reopened; for it the same object is checked again.
    void Reopen(std::unique_ptr<eng::PrefsStore>& store) const {
        if (GetParam() == Kind::Sqlite) {
            // The old store is closed before the new one opens, so what is read next comes from
            // the file and not from the first object's memory.
            store.reset();
            store = Open();
        }
    }

    TempDir dir_;
};

using Value = std::variant<int, float, std::string>;

struct RoundTripCase {
    std::string key;
    Value value;
};

// Built once and shared by the writing and the reading loop. The keys must stay distinct, because
// the test compares the number of stored entries with the number of cases.
const std::vector<RoundTripCase>& RoundTripCases() {
    // The entry with a nul inside is given its length, 3; built from the literal alone it would
    // end after "a". The others sit at limits or need care: the extreme ints, minus zero, the
    // smallest denormal, an infinity, and quotes that would break SQL pasted together as text.
    static const std::vector<RoundTripCase> cases = {
        {"Coin", 0},
        {"negative", -1},
        {"max", INT_MAX},
        {"min", INT_MIN},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"whole", 29.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"name", std::string("玩家")},
        {"empty", std::string()},
        {"digits", std::string("0012")},
        {"nul inside", std::string("a\0b", 3)},
        {"injection", std::string("x'); DROP TABLE prefs; --")},
        {"long", std::string(100000, 'z')},
        {"玩家名", std::string("key in Chinese")},
        {"", std::string("empty key")},
        {"quote ' key", 7},
    };
    return cases;
}

TEST_P(PrefsStoreTest, EveryValueReadsBackExactlyAfterReopen) {
    auto store = Open();
    for (const auto& c : RoundTripCases()) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Has to be decided at compile time, because the visitor is instantiated for each
                // of the three types and, for example, a string does not compile as an argument to
                // SetInt.
                if constexpr (std::is_same_v<T, int>)
                    store->SetInt(c.key, v);
                else if constexpr (std::is_same_v<T, float>)
                    store->SetFloat(c.key, v);
                else
                    store->SetString(c.key, v);
            },
            c.value);
    }
    Reopen(store);
    for (const auto& c : RoundTripCases()) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->HasKey(c.key));
        if (const int* i = std::get_if<int>(&c.value)) {
            // The defaults 12345 and "default" match none of the cases, so a lost value cannot
            // pass for a stored one.
            EXPECT_EQ(store->GetInt(c.key, 12345), *i);
        } else if (const float* f = std::get_if<float>(&c.value)) {
            // Compared as bits so that minus zero has to keep its sign.
            EXPECT_EQ(Bits(store->GetFloat(c.key, 12345.0f)), Bits(*f));
        } else {
            EXPECT_EQ(store->GetString(c.key, "default"), std::get<std::string>(c.value));
        }
    }
    EXPECT_EQ(store->Dump().size(), RoundTripCases().size());
}

TEST_P(PrefsStoreTest, AbsentOrOtherTypedKeysYieldTheDefault) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("missing", 7), 7);
    EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("missing", "玩家"), "玩家");
    EXPECT_FALSE(store->HasKey("missing"));

    // The three values all look like 3, yet none is converted: reading the int as a float gives
    // the default -1, not 3.
    store->SetInt("i", 3);
    store->SetFloat("f", 3.0f);
    store->SetString("s", "3");
    EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
}

TEST_P(PrefsStoreTest, WritingAnotherTypeReplacesTheValue) {
    auto store = Open();
    // Three types are written under one key. Only the last may remain, so the int and string
    // getters fall back to their defaults and Dump shows a single entry.
    store->SetInt("k", 5);
    store->SetString("k", "five");
    store->SetFloat("k", 5.5f);
    Reopen(store);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetFloat("k", 0.0f), 5.5f);
    const auto entries = store->Dump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, "float");
    EXPECT_EQ(entries[0].value, "5.5");
}

TEST_P(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetString("b", "2");
    store->DeleteKey("a");
    // Deleting a key that does not exist must pass without effect.
    store->DeleteKey("never there");
    Reopen(store);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    Reopen(store);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->Dump().empty());
    store->SetInt("a", 4);  // still usable after wiping
    EXPECT_EQ(store->GetInt("a", 0), 4);
}

TEST_P(PrefsStoreTest, DumpIsSortedByKeyWithTextValues) {
    auto store = Open();
    store->SetString("skin3", "玩家");
    store->SetFloat("curr_speed", 30.45f);
    store->SetInt("Coin", -20);
    const auto entries = store->Dump();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "Coin");
    EXPECT_EQ(entries[0].type, "int");
    EXPECT_EQ(entries[0].value, "-20");
    EXPECT_EQ(entries[1].key, "curr_speed");
    EXPECT_EQ(entries[1].type, "float");
    // 30.45f is not exactly 30.45, so the dump is expected to give the short text that was
    // written, not the digits of the nearest float.
    EXPECT_EQ(entries[1].value, "30.45");
    EXPECT_EQ(entries[2].key, "skin3");
    EXPECT_EQ(entries[2].type, "string");
    EXPECT_EQ(entries[2].value, "玩家");
}

TEST_P(PrefsStoreTest, NaNIsRefusedAndTheOldValueKept) {
    eng::ScopedLogCapture log;
    auto store = Open();
    store->SetFloat("speed", 2.0f);
    // The refused write must leave the 2 in place, neither storing NaN nor removing the key.
    store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    Reopen(store);
    EXPECT_EQ(store->GetFloat("speed", 0.0f), 2.0f);
    EXPECT_TRUE(log->Contains("NaN", eng::LogLevel::Error));
}

// A purchase: the price and what it bought move together or not at all.
TEST_P(PrefsStoreTest, TransactionLandsWholeOrNotAtAll) {
    auto store = Open();
    store->SetInt("Coin", 100);
    store->SetInt("skin1", 1);
    {
        eng::PrefsTransaction tx(*store);  // left without Commit: rolled back
        store->SetInt("Coin", 40);
        store->SetInt("skin3", 1);
        store->DeleteKey("skin1");
        EXPECT_EQ(store->GetInt("Coin", 0), 40);  // reads see the group's own writes
    }
    // Leaving the block undid all three changes, the deletion of skin1 included.
    EXPECT_EQ(store->GetInt("Coin", 0), 100);
    EXPECT_FALSE(store->HasKey("skin3"));
    EXPECT_TRUE(store->HasKey("skin1"));
    {
        eng::PrefsTransaction tx(*store);
        store->SetInt("Coin", 40);
        {
            eng::PrefsTransaction inner(*store);  // joins the outer one
            store->SetInt("skin3", 1);
            inner.Commit();
        }
        tx.Commit();
    }
    Reopen(store);
    EXPECT_EQ(store->GetInt("Coin", 0), 40);
    EXPECT_EQ(store->GetInt("skin3", 0), 1);

    eng::ScopedLogCapture log;
    {
        eng::PrefsTransaction tx(*store);
        store->SetInt("Coin", 0);
        {
            eng::PrefsTransaction inner(*store);
            // This group ends without Commit. The outer Commit cannot rescue the rest, so Coin
            // stays at 40 rather than 0 and an error is logged.
            store->SetInt("skin4", 1);
        }             // given up
        tx.Commit();  // the whole group goes with it
    }
    Reopen(store);
    EXPECT_EQ(store->GetInt("Coin", -1), 40);
    EXPECT_FALSE(store->HasKey("skin4"));
    EXPECT_TRUE(log->Contains("given up", eng::LogLevel::Error));
}

// The last argument turns the parameter into a readable ending for the test names.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsStoreTest, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

// ---- SQLite store only --------------------------------------------------------------------------

class SqlitePrefsTest : public ::testing::Test {
protected:
    fs::path File() const { return dir_.Path() / "prefs.db"; }
    TempDir dir_;
};

TEST_F(SqlitePrefsTest, CreatesMissingFolders) {
    const fs::path file = dir_.Path() / "a" / "b" / "prefs.db";
    // The temporary store is closed at the end of the statement, so the next line has to find the
    // value in the file.
    eng::OpenSqlitePrefsStore(file)->SetInt("Coin", 20);
    EXPECT_EQ(eng::OpenSqlitePrefsStore(file)->GetInt("Coin", 0), 20);
}

// Child writes, reports each finished write through a pipe, and gets SIGKILLed mid-stream: every
// write it reported must be on disk.
TEST_F(SqlitePrefsTest, EveryReportedWriteSurvivesSigkill) {
    // All rounds share one file, so later rounds also open a store that a killed process left
    // behind. The prefix keeps the keys of the rounds apart.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto store = eng::OpenSqlitePrefsStore(File());
            const std::string prefix = "r" + std::to_string(round) + "-";
            for (int i = 0; i < 1000000; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                store->SetString(prefix + "last", "玩家" + std::to_string(i));
                // Sent only after both writes have returned, so a number in the pipe vouches for
                // its own key and for "last". _exit leaves the child without running the test
                // framework's cleanup a second time.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
            _exit(0);
        }
        // The parent must drop its copy of the write end, or reading would never see the end of
        // the pipe and the loop after the kill would hang.
        close(fds[1]);
        int acknowledged = -1;
        int next;
        // The rounds wait for 50, 90, 130 and 170, so the kill falls at different depths of the
        // work.
        const int target = 50 + 40 * round;
        while (acknowledged < target && read(fds[0], &next, sizeof next) == sizeof next) acknowledged = next;
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped nothing more can enter the pipe, so the loop below collects the
        // reports sent between the last read and the kill.
        waitpid(child, &status, 0);
        while (read(fds[0], &next, sizeof next) == sizeof next) acknowledged = next;
        close(fds[0]);
        // If the child had ended by itself, the round would prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
        ASSERT_GE(acknowledged, target);

        eng::ScopedLogCapture log;
        auto store = eng::OpenSqlitePrefsStore(File());
        const std::string prefix = "r" + std::to_string(round) + "-";
        for (int i = 0; i <= acknowledged; ++i) ASSERT_EQ(store->GetInt(prefix + std::to_string(i), -1), i) << i;
        const std::string last = store->GetString(prefix + "last", "");
        ASSERT_TRUE(last.starts_with("玩家"));
        // The child may have finished another write without getting to report it, so the stored
        // number can be ahead of the last one received but not behind it. strlen counts bytes, as
        // substr does.
        EXPECT_GE(std::stoi(last.substr(std::strlen("玩家"))), acknowledged);
        // Opening after a kill must need no complaint at all; recovery is part of normal use.
        EXPECT_TRUE(log->Lines().empty());
    }
}

// A kill between a group's writes and its commit leaves none of them; a committed group stays.
TEST_F(SqlitePrefsTest, KillInsideATransactionLeavesNoneOfIt) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto store = eng::OpenSqlitePrefsStore(File());
        store->SetInt("Coin", 100);
        {
            eng::PrefsTransaction paid(*store);
            store->SetInt("Coin", 40);
            store->SetInt("skin3", 1);
            paid.Commit();
        }
        // Left open on purpose: the child never gets to Commit or to the destructor's rollback,
        // because it is killed while it waits in pause.
        eng::PrefsTransaction open(*store);
        store->SetInt("Coin", 0);
        store->SetInt("skin4", 1);
        const char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char done = 0;
    // Blocks until the child has made its uncommitted writes, so that the kill falls inside the
    // open transaction.
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(fds[0]);

    auto store = eng::OpenSqlitePrefsStore(File());
    // 40 is the committed group's value; 100 would mean that group was lost, and 0 that the open
    // one leaked through.
    EXPECT_EQ(store->GetInt("Coin", -1), 40);
    EXPECT_EQ(store->GetInt("skin3", 0), 1);
    EXPECT_FALSE(store->HasKey("skin4"));
}

// One way to spoil a store file: make plants it at the given path, and name labels it in a failure
// message.
struct BrokenFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// A real store big enough to span many pages, closed so the WAL is folded back into the file.
void MakeFullStore(const fs::path& file) {
    auto store = eng::OpenSqlitePrefsStore(file);
    // 200 values of 500 bytes come to 100,000 bytes, so cutting the file in half takes away real
    // data.
    for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(500, 'v'));
}

// The first entries are damaged or foreign files; the rest are valid SQLite databases whose prefs
// table has the wrong shape. A value column declared TEXT is among them because SQLite would then
// turn a stored number 20 into the text '20'.
const BrokenFile kBrokenFiles[] = {
    {"garbage",
     [](const fs::path& file) {
         std::string bytes;
         // A fixed formula gives the same bytes on each run. The first byte is 0, whereas a SQLite
         // database starts with the letter S.
         for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
         WriteFile(file, bytes);
     }},
    {"text file", [](const fs::path& file) { WriteFile(file, "Coin=20\nname=玩家\n"); }},
    {"truncated to half",
     [](const fs::path& file) {
         MakeFullStore(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"truncated inside the header",
     [](const fs::path& file) {
         MakeFullStore(file);
         // The header of a SQLite database is 100 bytes long, so 60 bytes end in the middle of it.
         fs::resize_file(file, 60);
     }},
    {"other table layout", [](const fs::path& file) { RawSql(file, "CREATE TABLE prefs (name TEXT, data BLOB)"); }},
    // The right columns are not enough: without the key as primary key each write adds a row.
    {"no primary key",
     [](const fs::path& file) {
         RawSql(file,
                "CREATE TABLE prefs (key TEXT NOT NULL, type TEXT NOT NULL, value);"
                "INSERT INTO prefs VALUES ('Coin', 'int', 20)");
     }},
    {"another primary key",
     [](const fs::path& file) { RawSql(file, "CREATE TABLE prefs (key TEXT, type TEXT PRIMARY KEY, value)"); }},
    {"key and type as primary key",
     [](const fs::path& file) {
         // With this key one name could hold a row for each type, so writing another type would
         // add a row instead of replacing the old one.
         RawSql(file, "CREATE TABLE prefs (key TEXT, type TEXT, value, PRIMARY KEY (key, type))");
     }},
    {"typed value",
     [](const fs::path& file) { RawSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value TEXT)"); }},
    {"extra column",
     [](const fs::path& file) { RawSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value, note)"); }},
};

TEST_F(SqlitePrefsTest, BrokenFileIsMovedAsideAndReplaced) {
    for (const auto& broken : kBrokenFiles) {
        SCOPED_TRACE(broken.name);
        // A folder for each case, so that the search for copies finds only the one made here.
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.db";
        broken.make(file);
        // Read before the store opens, because opening moves the file away.
        const std::string original = ReadFile(file);

        eng::ScopedLogCapture log;
        auto store = eng::OpenSqlitePrefsStore(file);
        const auto copies = CorruptCopies(file);
        ASSERT_EQ(copies.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary content.
        EXPECT_TRUE(ReadFile(copies[0]) == original) << "the copy set aside differs from the broken file";
        EXPECT_EQ(store->SetAside(), copies[0].string());
        const auto lines = log->Lines();
        // Exactly one error, naming both the broken file and the place it was moved to, so that
        // the player's data can be found again.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
        EXPECT_NE(lines[0].text.find(file.string()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(copies[0].string()), std::string::npos) << lines[0].text;

        // MakeFullStore did write key1, so for the truncated files this shows that the new store
        // starts empty and not half recovered.
        EXPECT_FALSE(store->HasKey("key1"));
        store->SetString("name", "玩家");
        store.reset();
        EXPECT_EQ(eng::OpenSqlitePrefsStore(file)->GetString("name", ""), "玩家");
        // The replacement opens a second time without adding a line, so it counts as a sound
        // store.
        EXPECT_EQ(log->Lines().size(), 1u);
    }
}

// Killed with writes still in its log, then a page of the file itself lost. Asking whether it is
// ours once let SQLite copy the log into it and delete the log before the move.
TEST_F(SqlitePrefsTest, ABrokenFileGoesAsideAsFoundWithItsLog) {
    for (const bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex ? "log and index beside it" : "log beside it");
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const auto exec = [&](const std::string& sql) {
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        };
        exec(
            "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
            "CREATE TABLE played (x)");
        for (int i = 0; i < 100; ++i) exec("INSERT INTO played VALUES (printf('%.500c', 'v'))");
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        exec("PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('Coin', 'int', 5)");
        sqlite3_close(db);
        std::string page = ReadFile(file);
        for (size_t i = 10 * 4096 + 100; i < 11 * 4096; ++i) page[i] = static_cast<char>(i * 7 % 251);
        WriteFile(file, page);
        if (!withIndex) fs::remove(file.string() + "-shm");
        std::map<std::string, std::string> found;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(file.string() + suffix)) found[suffix] = ReadFile(file.string() + suffix);
        ASSERT_FALSE(found["-wal"].empty());

        eng::ScopedLogCapture log;
        auto store = eng::OpenSqlitePrefsStore(file);
        const auto copies = CorruptCopies(file);
        ASSERT_EQ(copies.size(), 1u);
        for (const auto& [suffix, bytes] : found)
            EXPECT_TRUE(ReadFile(copies[0].string() + suffix) == bytes) << "the copy's " << suffix << " changed";
        EXPECT_FALSE(store->HasKey("Coin"));
        store->SetInt("Coin", 7);
        store.reset();
        EXPECT_EQ(eng::OpenSqlitePrefsStore(file)->GetInt("Coin", 0), 7);
    }
}

TEST_F(SqlitePrefsTest, SecondBreakageGetsItsOwnCopy) {
    for (int i = 0; i < 2; ++i) {
        // Each round overwrites the file with different broken content. The second copy must get a
        // name of its own and not replace the first.
        WriteFile(File(), "broken " + std::to_string(i) + std::string(600, '#'));
        eng::ScopedLogCapture log;
        eng::OpenSqlitePrefsStore(File());
    }
    EXPECT_EQ(CorruptCopies(File()).size(), 2u);
}

// SQLite treats a file of zero length as an empty database, so nothing is set aside and nothing is
// logged.
TEST_F(SqlitePrefsTest, EmptyFileIsAFreshStore) {
    WriteFile(File(), "");
    eng::ScopedLogCapture log;
    auto store = eng::OpenSqlitePrefsStore(File());
    store->SetInt("level_num", 3);
    EXPECT_EQ(store->GetInt("level_num", 0), 3);
    EXPECT_TRUE(CorruptCopies(File()).empty());
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SqlitePrefsTest, UnopenablePathFallsBackToMemoryAndLeavesItAlone) {
    fs::create_directories(File());  // a folder where the file should be
    eng::ScopedLogCapture log;
    auto store = eng::OpenSqlitePrefsStore(File());
    store->SetInt("Coin", 5);
    EXPECT_EQ(store->GetInt("Coin", 0), 5);
    // The folder must neither be moved aside nor replaced; the store works from memory and reports
    // the path in an error.
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(CorruptCopies(File()).empty());
    EXPECT_TRUE(log->Contains(File().string(), eng::LogLevel::Error));
}

TEST_F(SqlitePrefsTest, OddStoredRowsReadAsDefaultWithALogLine) {
    // Creates the file with the proper table first, so the rows planted next are odd only in their
    // contents.
    eng::OpenSqlitePrefsStore(File())->SetInt("fine", 1);
    // Each row breaks the match between type and value in its own way. 8589934592 is 2 to the
    // power of 33 and does not fit an int, and 1e300 is far above the largest float, about 3.4e38.
    RawSql(File(),
           "INSERT INTO prefs VALUES ('text as int', 'int', 'abc'), ('too big', 'int', 8589934592),"
           " ('huge float', 'float', 1e300), ('null', 'string', NULL), ('blob', 'string', x'00ff'),"
           " ('unknown', 'colour', 3)");
    eng::ScopedLogCapture log;
    auto store = eng::OpenSqlitePrefsStore(File());
    EXPECT_EQ(store->GetInt("text as int", -1), -1);
    EXPECT_EQ(store->GetInt("too big", -1), -1);
    EXPECT_EQ(store->GetFloat("huge float", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("null", "d"), "d");
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    EXPECT_EQ(store->GetInt("unknown", -1), -1);
    EXPECT_TRUE(log->Contains("too big", eng::LogLevel::Error));
    const auto entries = store->Dump();  // odd rows are left out
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "fine");
}

// Another process holding the write lock (we run as root, so permissions do not stop us): the
// writes wait in memory, read back as written, and land once the lock is gone.
TEST_F(SqlitePrefsTest, WritesRefusedByALockWaitInMemoryUntilRetried) {
    auto store = eng::OpenSqlitePrefsStore(File());
    store->SetInt("Coin", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // The second connection now holds the write lock, so the store can no longer write although it
    // opened the file without trouble.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        eng::ScopedLogCapture log;
        store->SetInt("Coin", 2);
        // With the Coin write before it, this makes 101 refused writes, which must share one error
        // line. Only the last value, 99, matters once they land.
        for (int i = 0; i < 100; ++i) store->SetInt("level_num", i);
        EXPECT_TRUE(log->Contains("cannot write 'Coin'", eng::LogLevel::Error));
        EXPECT_EQ(ErrorLines(log), 1) << "one line, not one per write";
        store->RetrySaving();  // still locked
        // Saving stays false as long as writes are waiting for the file.
        EXPECT_FALSE(store->Saving());
    }
    EXPECT_EQ(store->GetInt("Coin", 0), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Replaces the 2 that may still be waiting, so the retry must leave 3 in the file and not
    // bring back the older value.
    store->SetInt("Coin", 3);
    store->RetrySaving();
    EXPECT_TRUE(store->Saving());
    auto again = eng::OpenSqlitePrefsStore(File());
    EXPECT_EQ(again->GetInt("Coin", 0), 3);
    EXPECT_EQ(again->GetInt("level_num", 0), 99);
}

// Another process holds the file locked as the game starts: it is read past the lock, and saved
// to once the lock is gone.
TEST_F(SqlitePrefsTest, FileLockedAtStartIsReadAndLaterSaved) {
    eng::OpenSqlitePrefsStore(File())->SetInt("Coin", 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // In this locking mode the connection keeps its lock after COMMIT, so only closing it, further
    // down, sets the file free.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK);
    eng::ScopedLogCapture log;
    auto store = eng::OpenSqlitePrefsStore(File());
    // Not being able to save is no reason to lose the file's contents: Coin still reads 500.
    EXPECT_FALSE(store->Saving());
    EXPECT_EQ(store->GetInt("Coin", 0), 500);
    store->SetInt("Coin", 650);
    store->RetrySaving();
    EXPECT_FALSE(store->Saving());
    sqlite3_close(other);
    store->RetrySaving();
    EXPECT_TRUE(store->Saving());
    EXPECT_EQ(eng::OpenSqlitePrefsStore(File())->GetInt("Coin", 0), 650);
    // The failed opening, the refused write and the failed retry share a single error line.
    EXPECT_EQ(ErrorLines(log), 1);
}

// ---- Files that cannot be written, or read --------------------------------------------------

class FaultyPrefsTest : public SqlitePrefsTest {
protected:
    // Writes a sound file before any fault is switched on. The local store closes here, so each
    // test opens the file anew.
    void SetUp() override {
        auto store = eng::OpenSqlitePrefsStore(File());
        store->SetInt("Coin", 500);
        store->SetInt("skin2", 1);
    }
    // No store may outlive the file layer it was opened through.
    void TearDown() override { eng::PlayerPrefs::Install(nullptr); }
    // Reads what is really in the file through a separate store, with -1 for a missing key. It
    // switches the three faults off and leaves them off, so a test that needs one to go on has to
    // set it again; capacity is not touched.
    int Stored(const char* key) {
        vfs_.readOnly = false;
        vfs_.diskFull = false;
        vfs_.cannotOpen = false;
        return eng::OpenSqlitePrefsStore(File())->GetInt(key, -1);
    }
    // A fixture member is built before SetUp and destroyed after TearDown, so dropping the
    // installed store in TearDown comes early enough.
    test::FaultyVfs vfs_;
};

TEST_F(FaultyPrefsTest, ReadOnlyFileShowsTheProgressAndSavesOnResume) {
    vfs_.readOnly = true;
    eng::ScopedLogCapture log;
    eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(File()));
    EXPECT_TRUE(log->Contains("cannot write " + File().string(), eng::LogLevel::Error));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), 500);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("skin2"), 1);
    // Taking the notice also clears it, so it is true once for each time saving stops.
    EXPECT_TRUE(eng::PlayerPrefs::TakeSavingNotice());
    EXPECT_FALSE(eng::PlayerPrefs::TakeSavingNotice()) << "the player is told once";

    // The fifty writes end at 550 and add no error line; the single one came from opening the
    // file.
    for (int i = 1; i <= 50; ++i) eng::PlayerPrefs::SetInt("Coin", 500 + i);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), 550);
    EXPECT_EQ(ErrorLines(log), 1);

    // No pause came before, yet the call counts as a resume and tries to save again.
    eng::Scene::Current().SetPaused(false);  // resumed while still read-only
    EXPECT_FALSE(eng::PlayerPrefs::Store().Saving());
    vfs_.readOnly = false;
    eng::Scene::Current().SetPaused(false);
    EXPECT_TRUE(eng::PlayerPrefs::Store().Saving());
    // Closes the installed store before the file is read through another one.
    eng::PlayerPrefs::Install(nullptr);
    EXPECT_EQ(Stored("Coin"), 550);
}

// A full disk mid-play: earnings wait in memory, groups stay whole, the next scene load saves them.
TEST_F(FaultyPrefsTest, DiskFullDuringPlayKeepsEarningsUntilASceneLoad) {
    eng::Scene::ResetForTests();
    eng::Scene& scene = eng::Scene::Current();
    // The scene builds nothing, since only the load itself matters: it triggers a retry of the
    // waiting writes.
    scene.RegisterScene("menu", [](eng::Scene&) {});
    eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(File()));
    EXPECT_FALSE(eng::PlayerPrefs::TakeSavingNotice());

    vfs_.diskFull = true;
    eng::ScopedLogCapture log;
    eng::PlayerPrefs::SetInt("Coin", 600);
    {
        // Made without naming a store, so it groups writes made through PlayerPrefs. Coin goes
        // from 600 to 100 together with skin3.
        eng::PrefsTransaction bought;
        eng::PlayerPrefs::SetInt("Coin", 100);
        eng::PlayerPrefs::SetInt("skin3", 1);
        bought.Commit();
    }
    {
        eng::PrefsTransaction dropped;  // rolled back: never to be saved
        eng::PlayerPrefs::SetInt("Coin", 0);
        eng::PlayerPrefs::SetInt("skin4", 1);
    }
    // 100 comes from the committed group; the 0 from the group rolled back after it must not be
    // visible.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(ErrorLines(log), 1);
    EXPECT_TRUE(eng::PlayerPrefs::TakeSavingNotice());
    EXPECT_EQ(Stored("Coin"), 500) << "nothing reached the file";

    // Needed again because Stored, just above, switched the fault off. This load must therefore
    // fail to save.
    vfs_.diskFull = true;
    scene.LoadScene("menu");
    EXPECT_FALSE(eng::PlayerPrefs::Store().Saving());
    vfs_.diskFull = false;
    scene.LoadScene("menu");
    EXPECT_TRUE(eng::PlayerPrefs::Store().Saving());
    // Saving has recovered, so there is nothing to tell the player until it fails again.
    EXPECT_FALSE(eng::PlayerPrefs::TakeSavingNotice());
    vfs_.diskFull = true;  // full again later: the player hears of it again
    eng::PlayerPrefs::SetInt("level_num", 3);
    EXPECT_TRUE(eng::PlayerPrefs::TakeSavingNotice());
    vfs_.diskFull = false;
    eng::PlayerPrefs::RetrySaving();
    eng::PlayerPrefs::Install(nullptr);
    EXPECT_EQ(Stored("Coin"), 100);
    EXPECT_EQ(Stored("skin3"), 1);
    // The group that was rolled back must not be among the waiting writes that the retry delivers.
    EXPECT_EQ(Stored("skin4"), -1);
    EXPECT_EQ(Stored("level_num"), 3);
}

// A nearly full disk: the write-ahead log stays small and starts over in its own room, so saving
// goes on in little room or none. When no write goes through at all the file keeps what it had,
// and once room is made the next retry saves everything.
TEST_F(FaultyPrefsTest, LittleRoomKeepsSavingAndAFreedDiskSavesEverything) {
    eng::Scene::ResetForTests();
    eng::Scene& scene = eng::Scene::Current();
    scene.RegisterScene("menu", [](eng::Scene&) {});
    eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(File()));
    int coin = 500;
    // Runs as the game writes them: the gold with the level, the terrain switch, a scene load.
    const auto play = [&](int runs) {
        for (int i = 0; i < runs; ++i) {
            eng::PrefsTransaction tx;
            eng::PlayerPrefs::SetInt("Coin", ++coin);
            eng::PlayerPrefs::SetInt("level_num", coin);
            tx.Commit();
            eng::PlayerPrefs::SetInt("switch_terrain", coin % 2);
            scene.LoadScene("menu");
        }
    };
    const auto onDisk = [&](const char* key) { return eng::OpenSqlitePrefsStore(File())->GetInt(key, -1); };

    eng::ScopedLogCapture log;
    for (const long long room : {24 * 1024LL, 256 * 1024LL}) {
        vfs_.capacity = vfs_.Used() + room;
        play(300);
        EXPECT_TRUE(eng::PlayerPrefs::Store().Saving()) << room;
        EXPECT_EQ(onDisk("Coin"), coin) << room;
    }
    EXPECT_EQ(ErrorLines(log), 0);

    // No file may grow by a byte: the log starts over in the room it holds.
    vfs_.capacity = 0;
    play(20);
    EXPECT_TRUE(eng::PlayerPrefs::Store().Saving());
    EXPECT_EQ(onDisk("Coin"), coin);
    EXPECT_EQ(ErrorLines(log), 0);

    const int kept = coin;
    vfs_.diskFull = true;  // not even that
    play(20);
    vfs_.diskFull = false;
    EXPECT_FALSE(eng::PlayerPrefs::Store().Saving());
    EXPECT_TRUE(eng::PlayerPrefs::TakeSavingNotice());
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), coin);
    // The file holds what it had, groups whole.
    const int stored = onDisk("Coin");
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(onDisk("level_num"), stored);

    vfs_.capacity = vfs_.Used() + 16 * 1024;
    scene.LoadScene("menu");
    EXPECT_TRUE(eng::PlayerPrefs::Store().Saving());
    eng::PlayerPrefs::Install(nullptr);
    EXPECT_EQ(onDisk("Coin"), coin);
    EXPECT_EQ(onDisk("level_num"), coin);
    EXPECT_EQ(onDisk("switch_terrain"), coin % 2);
}

// A file that cannot even be read: the session plays from defaults, and when the file opens later
// what it holds wins over values played from defaults; keys it lacks are saved.
TEST_F(FaultyPrefsTest, UnreadableFileKeepsItsValuesOverThoseOfTheSession) {
    vfs_.cannotOpen = true;
    eng::ScopedLogCapture log;
    auto store = eng::OpenSqlitePrefsStore(File());
    EXPECT_FALSE(store->Saving());
    EXPECT_EQ(store->GetInt("Coin", 0), 0);
    // This 30 was earned on top of the default 0, without knowing of the 500 in the file.
    store->SetInt("Coin", 30);
    store->SetString("player_name", "玩家");
    vfs_.cannotOpen = false;
    store->RetrySaving();
    EXPECT_TRUE(store->Saving());
    // Once the file can be read, its 500 replaces the 30, while player_name, which the file lacks,
    // is kept and saved.
    EXPECT_EQ(store->GetInt("Coin", 0), 500);
    EXPECT_EQ(store->GetInt("skin2", 0), 1);
    store.reset();
    EXPECT_EQ(Stored("Coin"), 500);
    EXPECT_EQ(eng::OpenSqlitePrefsStore(File())->GetString("player_name", ""), "玩家");
}

// Reads come from memory: a frame that reads and rewrites what is there touches no file.
TEST_F(FaultyPrefsTest, ReadsAndUnchangedWritesTouchNoFile) {
    auto store = eng::OpenSqlitePrefsStore(File());
    // Reset after the opening, which has to read the file, so that only the loop below is counted.
    vfs_.accesses = 0;
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(store->GetInt("Coin", 0), 500);
        EXPECT_FALSE(store->HasKey("Shock"));
        // The value is already 1, so this write changes nothing and must not reach the file. The
        // retry after it has nothing waiting and must be just as quiet.
        store->SetInt("skin2", 1);
        store->RetrySaving();
    }
    EXPECT_EQ(vfs_.accesses, 0);
    store->SetInt("Coin", 501);
    EXPECT_GT(vfs_.accesses, 0) << "a change still goes to the file at once";
}

// ---- Default path and the facade ---------------------------------------------------------------

class EnvGuard {
public:
    // Remembers each variable's value, with nullopt for one that is not set, as that differs from
    // an empty one. The value is copied because later setenv calls may invalidate the pointer from
    // getenv.
    explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (const auto& name : names_) {
            const char* value = std::getenv(name.c_str());
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Puts each variable back as it was, also when a test leaves early, and removes those that
    // were not set before.
    ~EnvGuard() {
        for (size_t i = 0; i < names_.size(); ++i) {
            if (saved_[i])
                setenv(names_[i].c_str(), saved_[i]->c_str(), 1);
            else
                unsetenv(names_[i].c_str());
        }
    }

private:
    std::vector<std::string> names_;
    // Runs parallel to names_: the entry at an index belongs to the name at the same index.
    std::vector<std::optional<std::string>> saved_;
};

TEST(DefaultPrefsPath, FollowsTheEnvironment) {
    const EnvGuard guard({"SKIMBALL_PREFS", "XDG_DATA_HOME", "HOME"});
    // A null pointer means the variable is unset, while "" sets it to nothing; the cases expect
    // the same path for both.
    struct Case {
        const char* prefs;
        const char* xdg;
        const char* expected;
    };
    // SKIMBALL_PREFS names the file itself and wins over the rest. XDG_DATA_HOME comes next, but
    // only with an absolute path; "relative" falls through to the folder under HOME.
    const Case cases[] = {
        {"/tmp/p.db", "/xdg", "/tmp/p.db"},
        {nullptr, "/xdg", "/xdg/skimball/prefs.db"},
        {"", "/xdg", "/xdg/skimball/prefs.db"},
        {nullptr, nullptr, "/home/u/.local/share/skimball/prefs.db"},
        {nullptr, "", "/home/u/.local/share/skimball/prefs.db"},
        {nullptr, "relative", "/home/u/.local/share/skimball/prefs.db"},
    };
    // Fixed for all cases, so the expected paths do not depend on who runs the test.
    setenv("HOME", "/home/u", 1);
    for (const auto& c : cases) {
        if (c.prefs)
            setenv("SKIMBALL_PREFS", c.prefs, 1);
        else
            unsetenv("SKIMBALL_PREFS");
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(eng::DefaultPrefsPath(), fs::path(c.expected));
    }
}

TEST(PlayerPrefs, UsableBeforeAndAfterInstall) {
    eng::PlayerPrefs::SetInt("Coin", 1);  // works before anyone installs a store
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin"), 1);

    TempDir dir;
    eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(dir.Path() / "prefs.db"));
    // Installing swaps the whole store: the Coin written before lives in the old one and is not
    // carried over.
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("Coin"));
    eng::PlayerPrefs::SetString("name", "玩家");
    eng::PlayerPrefs::SetFloat("curr_speed", 30.45f);
    EXPECT_EQ(eng::PlayerPrefs::GetString("name"), "玩家");
    EXPECT_EQ(eng::PlayerPrefs::GetFloat("curr_speed"), 30.45f);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("missing"), 0);
    eng::PlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("name"));

    eng::PlayerPrefs::Install(nullptr);  // never leaves a null store behind
    // A value set at the start does not come back either, so the default 4 shows that an empty
    // store has taken over.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin", 4), 4);
    // The installed store outlives this test, so it leaves an empty one in memory and nothing that
    // points into the temporary folder.
    eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
}

}  // namespace
