// One keystroke in the name field (a fresh filter on a short name) with the table cached versus
// re-read every call, and the filter's throughput on 1 MB of mixed text. The 60,000-word list is
// generated at start, with a fixed seed, into a temporary package folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "login/FilterHelper.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWords = 60000;

std::u16string RandomChinese(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> common(0x4E00, 0x4E00 + 2500);  // a dense slice, as real words share letters
    std::u16string out;
    for (std::size_t k = 0; k < length; ++k) out.push_back(static_cast<char16_t>(common(rng)));
    return out;
}

std::u16string RandomLatin(std::mt19937& rng, std::size_t length) {
    std::uniform_int_distribution<int> letter(0, 25);
    std::u16string out;
    for (std::size_t k = 0; k < length; ++k) out.push_back(static_cast<char16_t>(u'a' + letter(rng)));
    return out;
}

struct Fixture {
    fs::path root;
    std::string url;

    Fixture() {
        root = fs::temp_directory_path() / ("skimball_filter_bench_" + std::to_string(::getpid()));
        fs::create_directories(root / "package");
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> len(2, 5);
        std::u16string list;
        for (int w = 0; w < kWords; ++w) {
            list += (w % 3 == 0 ? RandomLatin(rng, len(rng)) : RandomChinese(rng, len(rng))) + u"\n";
        }
        std::ofstream(root / "package" / "BaokCK.txt", std::ios::binary) << Utf16ToUtf8(list);
        eng::Resources::SetRoot(root);
        url = "jar:file://" + eng::Resources::DataPath() + "!/assets/" + "/BaokCK.txt";
    }
    ~Fixture() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const Fixture& Shared() {
    static const Fixture fixture;
    return fixture;
}

const std::u16string kName = u"玩家abc飞球-7";

void Keystroke(benchmark::State& state, FilterHelper::DictionaryLoad load) {
    const std::string& url = Shared().url;
    for (auto _ : state) {
        FilterHelper filter(url, load);
        filter.SourctText(kName);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
    }
}

void BM_KeystrokeCached(benchmark::State& state) { Keystroke(state, FilterHelper::DictionaryLoad::Cached); }
void BM_KeystrokeReloadEveryCall(benchmark::State& state) { Keystroke(state, FilterHelper::DictionaryLoad::EveryCall); }

void BM_FilterMegabyte(benchmark::State& state) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> len(1, 6);
    const std::u16string separators = u" ，。!-";
    std::u16string text;
    std::size_t bytes = 0;
    while (bytes < (1u << 20)) {
        const int k = kind(rng);
        std::u16string piece = k < 5   ? RandomChinese(rng, len(rng))
                               : k < 9 ? RandomLatin(rng, len(rng))
                                       : std::u16string(1, separators[len(rng) % separators.size()]);
        bytes += Utf16ToUtf8(piece).size();
        text += piece;
    }
    const std::string& url = Shared().url;
    for (auto _ : state) {
        FilterHelper filter(url);
        filter.SourctText(text);
        benchmark::DoNotOptimize(filter.Filter(u'*'));
    }
    state.counters["chars"] = benchmark::Counter(static_cast<double>(text.size()) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

}  // namespace

BENCHMARK(BM_KeystrokeCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeReloadEveryCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterMegabyte)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
