// The word filter against the first filter (tests/login/ReferenceFilter), side by side in one run:
// the scan of 1 MB of mixed text with lists of 5,000, 60,000 and 200,000 words, the load of a list,
// and one keystroke in the name field (a fresh filter on a short name, the game's way). The
// reference of a keystroke is the first filter's literal load of the list at every call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "bench/BenchWords.h"
#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "login/FilterHelper.h"
#include "tests/login/ReferenceFilter.h"

namespace fs = std::filesystem;

namespace {

// One package folder per list size under the temp folder, removed at exit.
class Lists {
public:
    static Lists& Instance() {
        static Lists lists;
        return lists;
    }
    ~Lists() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    struct List {
        std::string url;
        std::vector<std::u16string> words;
        std::u16string megabyte;  // 1 MB of text as UTF-8
    };

    const List& Get(std::size_t words) {
        auto [at, fresh] = lists_.try_emplace(words);
        if (fresh) {
            const fs::path file = root_ / std::to_string(words) / "BaokCK.txt";
            at->second.words = benchwords::MakeWords(words);
            benchwords::WriteList(file, at->second.words);
            at->second.url = file.string();
            at->second.megabyte = benchwords::MakeText(1u << 20, at->second.words);
        }
        return at->second;
    }

private:
    Lists() : root_(fs::temp_directory_path() / ("skimball_filter_bench_" + std::to_string(::getpid()))) {
        eng::Log::SetStderr(false);
    }
    fs::path root_;
    std::map<std::size_t, List> lists_;
};

void CountChars(benchmark::State& state, const std::u16string& text) {
    state.counters["chars"] = benchmark::Counter(
        static_cast<double>(text.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["masked"] = 0;
}

void BM_Filter(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(static_cast<std::size_t>(state.range(0)));
    std::size_t masked = 0;
    for (auto _ : state) {
        FilterHelper filter(list.url);  // the table is cached after the first
        filter.SourctText(list.megabyte);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
        masked = filter.IllegalWords().size();
    }
    CountChars(state, list.megabyte);
    state.counters["masked"] = static_cast<double>(masked);
}

void BM_FilterReference(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(static_cast<std::size_t>(state.range(0)));
    const auto table = reference::LoadTable(list.url);
    std::size_t masked = 0;
    for (auto _ : state) {
        reference::FilterHelper filter(table);
        filter.SourctText(list.megabyte);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
        masked = filter.IllegalWords().size();
    }
    CountChars(state, list.megabyte);
    state.counters["masked"] = static_cast<double>(masked);
}

// Read, check and build the table of a list, as a change of the file costs.
void BM_LoadList(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        FilterHelper filter(list.url, FilterHelper::DictionaryLoad::EveryCall);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
    }
}

void BM_LoadListReference(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reference::LoadTable(list.url));
}

const std::u16string kName = u"玩家abc飞球-7";

void BM_Keystroke(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(60000);
    for (auto _ : state) {
        FilterHelper filter(list.url);
        filter.SourctText(kName);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
    }
}

void BM_KeystrokeReference(benchmark::State& state) {
    const auto& list = Lists::Instance().Get(60000);
    for (auto _ : state) {
        reference::FilterHelper filter(list.url);
        filter.SourctText(kName);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
    }
}

}  // namespace

BENCHMARK(BM_Filter)->Arg(5000)->Arg(60000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterReference)->Arg(5000)->Arg(60000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadList)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadListReference)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeReference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
