// The whole game scene, headless: one frame during a run, the scene reload after a collect, and a
// keystroke in the login name field against a 60,000-word list (cached table versus a re-read at
// every change).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/Utf16.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "login/LoginManager.h"
#include "tests/support/GameWorld.h"

namespace fs = std::filesystem;

namespace {

eng::Scene& World() { return eng::Scene::Current(); }

void Quiet() {
    static const bool once = (eng::Log::SetStderr(false), true);
    (void)once;
}

// A fresh world with the name already confirmed in this launch, so the menu is on top.
void LoadMenu() {
    testsupport::ResetWorld();
    eng::PlayerPrefs::SetInt("fly_gaming", 1);
    testsupport::LoadGame();
    World().RunFrames(3);
}

// Presses play and puts a thumb on the joystick; false when the scene would not start a run.
bool StartRun() {
    if (!testsupport::Tap("PlayBtn")) return false;
    const eng::GameObject* stick = World().Find("Joystick");
    const auto centre = stick ? eng::EventSystem::ScreenCenter(*stick) : std::nullopt;
    if (centre) eng::Input::PointerDown(*centre);
    World().Tick();
    return GameManager::_gameManager && GameManager::_gameManager->gameState == GameState::Playing;
}

bool Playing() { return GameManager::_gameManager && GameManager::_gameManager->gameState == GameState::Playing; }

void BM_GameFrame(benchmark::State& state) {
    Quiet();
    testsupport::CopyAssets("frame_bench");
    LoadMenu();
    if (!StartRun()) {
        state.SkipWithError("the run does not start");
        return;
    }
    const eng::GameObject* stick = World().Find("Joystick");
    const auto centre = stick ? eng::EventSystem::ScreenCenter(*stick) : std::nullopt;
    long frame = 0, runs = 1;
    for (auto _ : state) {
        if (!Playing()) {
            state.PauseTiming();
            eng::Input::ResetForTests();
            LoadMenu();
            StartRun();
            ++runs;
            state.ResumeTiming();
        }
        // A gentle weave, as a thumb keeps the ball off the obstacles.
        if (centre) {
            const float t = static_cast<float>(++frame) / 60.0f;
            eng::Input::PointerMove({centre->x + 40 * std::sin(t * 2), centre->y - 20 * std::sin(t * 3)});
        }
        World().Tick();
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_GameFrame);

// After a lost run's collect, the scene as the controller reloads it: build and awake only.
void BM_ReloadAfterCollect(benchmark::State& state) {
    Quiet();
    testsupport::CopyAssets("reload_bench");
    LoadMenu();
    if (!StartRun()) {
        state.SkipWithError("the run does not start");
        return;
    }
    eng::Input::ResetForTests();
    GameManager::_gameManager->ShowGameOver(10);
    GameManager::_gameManager->gameState = GameState::gameOver;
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
        state.PauseTiming();
        World().Tick();  // its first frame, outside the measure
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadAfterCollect)->Unit(benchmark::kMicrosecond);

// A private assets copy whose package word list is 60,000 generated words (fixed seed).
void WriteWordList() {
    static const bool written = [] {
        const fs::path root = testsupport::CopyAssets("name_bench");
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> length(2, 5), han(0x4E00, 0x4E00 + 2500), letter(0, 25);
        std::u16string list;
        for (int w = 0; w < 60000; ++w) {
            const int n = length(rng);
            for (int k = 0; k < n; ++k)
                list.push_back(static_cast<char16_t>(w % 3 == 0 ? u'a' + letter(rng) : han(rng)));
            list += u"\n";
        }
        // Two words the typed keys spell, so a third of the keystrokes mask and the field's change
        // notification runs again inside itself.
        list += u"x球\n飞q\n";
        std::ofstream(root / "package" / "BaokCK.txt", std::ios::binary | std::ios::trunc) << Utf16ToUtf8(list);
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
