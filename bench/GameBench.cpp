// The whole game scene, headless, with the preferences in SQLite in a temporary file as on a
// device; each figure has the memory store beside it as reference, so the store's share shows.
//   GameFrame: a frame of the game's logic, averaged over whole runs in which the pilot steers the
//     ball to the finish (each iteration is one run; the time reported is its mean frame).
//   GameFrameObstacles/N: the same run on the track with obstacles added beside the flight line
//     until it holds N (the shipped track holds 21): the figure at 2,400 set beside the one at 21
//     shows how a frame grows with the track, which the place indexes keep down.
//   GameFramePaced: the same with the frames 1/60 s apart, as a display paces them in a window or
//     a page; between frames the caches go cold, so this is the figure to set beside the
//     browser's logic per frame. The counter frame_median is the median frame of the run.
//   ReloadAfterCollect: the scene as the controller reloads it after a collect, with its first frame.
//   NameKeystroke: a key typed in the login name field against a 60,000-word list, the field's
//     change handler re-entered when the filter masks; reference: the list read at every change.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchWords.h"
#include "core/Utf16.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "login/LoginManager.h"
#include "race/Pilot.h"
#include "tests/support/GameWorld.h"

namespace fs = std::filesystem;

namespace {

enum class Store { Sqlite, Memory };

eng::Scene& World() { return eng::Scene::Current(); }

void Quiet() {
    static const bool once = (eng::Log::SetStderr(false), true);
    (void)once;
}

fs::path StoreFile() {
    return fs::temp_directory_path() / ("skimball_bench_prefs_" + std::to_string(::getpid()) + ".db");
}

// A fresh world with a fresh store; the name is already confirmed in this launch, so the menu is on
// top.
void LoadMenu(Store store) {
    testsupport::ResetWorld();  // installs the memory store, which also closes an open SQLite one
    if (store == Store::Sqlite) {
        const fs::path file = StoreFile();
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        eng::PlayerPrefs::Install(eng::OpenSqlitePrefsStore(file));
    }
    eng::PlayerPrefs::SetInt("fly_gaming", 1);
    testsupport::LoadGame();
    World().RunFrames(3);
}

bool Playing() { return GameManager::_gameManager && GameManager::_gameManager->gameState == GameState::Playing; }

// A thumb on the joystick, deflected as the pilot says.
class Thumb {
public:
    Thumb() {
        stick_ = World().FindObjectOfType<eng::Joystick>();
        if (!stick_) return;
        centre_ = eng::EventSystem::ScreenCenter(stick_->gameObject());
        auto* rect = stick_->gameObject().GetComponent<eng::RectTransform>();
        reach_ = stick_->radius * (rect && rect->canvas() ? rect->canvas()->scaleFactor() : 1);
        if (centre_) eng::Input::PointerDown(*centre_);
    }
    void Set(eng::Vec2 d) {
        if (centre_)
            eng::Input::PointerMove({centre_->x + d.x * reach_, centre_->y - d.y * reach_});
        else
            eng::Input::SetKeyStick(d);
    }

private:
    eng::Joystick* stick_ = nullptr;
    std::optional<eng::Vec2> centre_;
    float reach_ = 1;
};

enum class Pace { BackToBack, Display };

// A private assets copy whose track holds this many obstacles: the added ones stand in rows past
// both borders, where no ball flies, so the run itself is the shipped track's.
void WriteObstacles(const fs::path& root, int total) {
    const fs::path file = root / "resources" / "track" / "Track.json";
    nlohmann::json track;
    std::ifstream(file) >> track;
    auto& pieces = track["terrain"];
    int have = 0;
    for (auto& piece : pieces) have += static_cast<int>(piece["obstacles"].size());
    for (int i = 0; have < total; ++i, ++have) {
        auto& piece = pieces[static_cast<size_t>(i) % pieces.size()];
        const int n = i / static_cast<int>(pieces.size());
        const float side = n % 2 ? 1.0f : -1.0f;
        const float x = side * (300.0f + static_cast<float>((n / 2) % 6) * 12.0f);
        const float z = -295.0f + static_cast<float>((n / 12) % 60) * 10.0f;
        piece["obstacles"].push_back(
            {{"name", "Added" + std::to_string(i)}, {"position", {x, 8, z}}, {"size", {6, 16, 6}}});
    }
    std::ofstream(file) << track.dump();
}

// The pilot plans around what it may meet, in a few slabs along the track: the added obstacles
// stand where no ball flies and are kept out of its sight, or their thousands would crowd out the
// ones it must fly round.
void HideFromPilot(eng::GameObject& o) {
    if (o.name().starts_with("Added")) o.SetTag("Untagged");
    for (auto& child : o.children()) HideFromPilot(*child);
}

void GameFrame(benchmark::State& state, Store store, Pace pace = Pace::BackToBack, int obstacles = 0) {
    Quiet();
    const fs::path root = testsupport::CopyAssets("frame_bench");
    if (obstacles > 0) WriteObstacles(root, obstacles);
    long frames = 0, won = 0;
    std::vector<double> frameSeconds;
    for (auto _ : state) {
        eng::Input::ResetForTests();
        LoadMenu(store);
        if (obstacles > 0)
            for (auto& root : World().roots()) HideFromPilot(*root);
        if (!testsupport::Tap("PlayBtn") || !Playing()) {
            state.SkipWithError("the run does not start");
            return;
        }
        Pilot pilot(World());
        Thumb thumb;
        double seconds = 0;
        long runFrames = 0;
        constexpr std::chrono::microseconds kDisplayFrame{16667};
        auto due = std::chrono::steady_clock::now();
        while (Playing() && runFrames < 60L * 600) {
            if (pace == Pace::Display) {
                due = std::max(due + kDisplayFrame, std::chrono::steady_clock::now());
                std::this_thread::sleep_until(due);
            }
            // The finger moves just before the frame, as the page's pilot moves it.
            thumb.Set(pilot.Steer());
            const auto start = std::chrono::steady_clock::now();
            World().Tick();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            seconds += took;
            frameSeconds.push_back(took);
            ++runFrames;
        }
        won += GameManager::_gameManager && GameManager::_gameManager->gameState == GameState::none;
        frames += runFrames;
        state.SetIterationTime(seconds / static_cast<double>(runFrames));
    }
    state.counters["frames_per_run"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(static_cast<double>(won), benchmark::Counter::kAvgIterations);
    if (!frameSeconds.empty()) {
        auto middle = frameSeconds.begin() + static_cast<long>(frameSeconds.size() / 2);
        std::nth_element(frameSeconds.begin(), middle, frameSeconds.end());
        state.counters["frame_median_us"] = *middle * 1e6;
    }
}
void BM_GameFrame(benchmark::State& state) { GameFrame(state, Store::Sqlite); }
void BM_GameFrameMemoryStore(benchmark::State& state) { GameFrame(state, Store::Memory); }
// Iterations fixed: the time set per iteration is a frame's, which would make the library ask for
// tens of thousands of runs.
BENCHMARK(BM_GameFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameMemoryStore)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_GameFrameObstacles(benchmark::State& state) {
    GameFrame(state, Store::Memory, Pace::BackToBack, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GameFrameObstacles)->Arg(21)->Arg(2400)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
// One paced run takes as long as a player's, 70 s: one alone, whatever the repetitions asked.
void BM_GameFramePaced(benchmark::State& state) { GameFrame(state, Store::Sqlite, Pace::Display); }
BENCHMARK(BM_GameFramePaced)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMicrosecond);

// After a lost run's collect, the scene as the controller reloads it: build, awake and first frame.
void ReloadAfterCollect(benchmark::State& state, Store store) {
    Quiet();
    testsupport::CopyAssets("reload_bench");
    eng::Input::ResetForTests();
    LoadMenu(store);
    if (!testsupport::Tap("PlayBtn") || !Playing()) {
        state.SkipWithError("the run does not start");
        return;
    }
    GameManager::_gameManager->flow.Crash();
    World().RunSeconds(0.6f);
    const int loads = World().loadCount();
    testsupport::Tap("OverCollectBtn");
    for (int i = 0; i < 600 && World().loadCount() == loads; ++i) World().Tick();
    if (World().loadCount() == loads) {
        state.SkipWithError("the collect does not reload the scene");
        return;
    }
    World().Tick();
    for (auto _ : state) {
        World().ReloadActiveScene();
        World().Tick();
    }
}
void BM_ReloadAfterCollect(benchmark::State& state) { ReloadAfterCollect(state, Store::Sqlite); }
void BM_ReloadAfterCollectMemoryStore(benchmark::State& state) { ReloadAfterCollect(state, Store::Memory); }
BENCHMARK(BM_ReloadAfterCollect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReloadAfterCollectMemoryStore)->Unit(benchmark::kMicrosecond);

// A private assets copy whose package word list is 60,000 generated words.
void WriteWordList() {
    static const bool written = [] {
        const fs::path root = testsupport::CopyAssets("name_bench");
        auto words = benchwords::MakeWords(60000);
        // Two words the typed keys spell, so a third of the keystrokes mask and the field's change
        // notification runs again inside itself.
        words.push_back(u"x球");
        words.push_back(u"飞q");
        benchwords::WriteList(root / "package" / "BaokCK.txt", words);
        return true;
    }();
    (void)written;
}

// The first launch: the login panel is up and offers a name; each iteration types one letter.
void NameKeystroke(benchmark::State& state, bool reloadEveryChange) {
    Quiet();
    WriteWordList();
    testsupport::ResetWorld();
    testsupport::LoadGame();
    World().RunFrames(3);
    eng::InputField* field = LoginManager::Instance ? LoginManager::Instance->userInput.get() : nullptr;
    if (!field) {
        state.SkipWithError("no login name field");
        return;
    }
    LoginManager::reloadWordListEveryChange = reloadEveryChange;
    field->SetFocused(true);
    const std::string start = field->text();
    const size_t limit = field->characterLimit > 0 ? static_cast<size_t>(field->characterLimit) : 12;
    static const char* const kKeys[] = {"q", "风", "x", "球", "z", "飞"};
    size_t key = 0;
    long masked = 0;
    for (auto _ : state) {
        if (Utf8ToUtf16(field->text()).size() + 1 >= limit) {
            state.PauseTiming();
            field->SetText(start);
            state.ResumeTiming();
        }
        const char* typed = kKeys[key++ % std::size(kKeys)];
        field->Type(typed);
        masked += !field->text().ends_with(typed);
    }
    state.counters["masked"] = benchmark::Counter(static_cast<double>(masked), benchmark::Counter::kAvgIterations);
    LoginManager::reloadWordListEveryChange = false;
}
void BM_NameKeystroke(benchmark::State& state) { NameKeystroke(state, false); }
void BM_NameKeystrokeReloadEveryChange(benchmark::State& state) { NameKeystroke(state, true); }
BENCHMARK(BM_NameKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameKeystrokeReloadEveryChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
