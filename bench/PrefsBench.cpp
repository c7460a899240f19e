// A preference read as the game makes it every frame (the gold shown in the menu): from the store's
// memory, against the SQLite lookup each read used to run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/PrefsStore.h"

namespace {

// The process id in the file name keeps two runs at the same time off each other's database. The
// store that wrote the values is destroyed on return, so each benchmark reads through a handle
// opened afterwards.
std::filesystem::path MakeStore() {
    const auto file =
        std::filesystem::temp_directory_path() / ("skimball-prefs-bench-" + std::to_string(getpid()) + ".db");
    auto store = eng::OpenSqlitePrefsStore(file);
    for (int i = 0; i < 30; ++i) store->SetInt("skin" + std::to_string(i), i);
    store->SetInt("Coin", 12345);
    return file;
}

void Remove(const std::filesystem::path& file) {
    // SQLite may leave its write-ahead log and shared-memory file beside the database; removing a
    // name that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

void BM_StoreGetInt(benchmark::State& state) {
    const auto file = MakeStore();
    auto store = eng::OpenSqlitePrefsStore(file);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Coin", 0));
    store.reset();
    Remove(file);
}
BENCHMARK(BM_StoreGetInt);

void BM_SqliteSelect(benchmark::State& state) {
    const auto file = MakeStore();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    // Prepared once outside the loop, so the timing covers bind, step and reset but not compiling
    // the SQL.
    sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, "Coin", 4, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(select, 1));
        // A stepped statement must be reset before the next pass can bind to it again.
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    Remove(file);
}
BENCHMARK(BM_SqliteSelect);

}  // namespace

BENCHMARK_MAIN();
