// skimball: the game on the desktop, in a window or headless; on Android, inside SDL's activity.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DemoScene.h"
#include "app/DifficultyReport.h"
#include "app/GameLoop.h"
#include "app/HostSetup.h"
#include "app/RunFlight.h"
#include "app/SaveCommands.h"
#include "app/JournalPrefsStore.h"
#include "engine/Accessibility.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "scene/GameScene.h"
#include "scene/LevelList.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SimulatedChannel.h"

#ifdef __ANDROID__
// Renames main to SDL_main, which SDL's activity calls on its own thread.
#include <SDL_main.h>
#endif

namespace {

// The store the options ask for; null (logged) when none can be used.
std::unique_ptr<eng::PrefsStore> OpenPrefs(const app::AppOptions& o) {
    // The economy report starts from a first launch and keeps nothing.
    if ((o.economyReport || o.difficultyReport) && o.prefs.empty()) return eng::MakeMemoryPrefsStore();
    const std::filesystem::path file = o.prefs.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(o.prefs);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    auto store = eng::OpenSqlitePrefsStore(file);
    if (!store) {
        eng::Log::Error("prefs: cannot use " + file.string() + "; nothing will be kept after this run");
        return nullptr;
    }
    if (!o.journal.empty()) store = app::MakeJournalPrefsStore(std::move(store), o.journal);
    eng::Log::Debug("prefs: " + file.string());
    return store;
}

void PrintPrefs(const std::vector<eng::PrefsStore::Entry>& entries) {
    for (const auto& e : entries) std::printf("%s (%s) = %s\n", e.key.c_str(), e.type.c_str(), e.value.c_str());
}

// --dump-prefs alone: the store as it is, read without starting the game or changing the file.
int DumpStoredPrefs(const app::AppOptions& o) {
    const std::filesystem::path file = o.prefs.empty() ? eng::DefaultPrefsPath() : std::filesystem::path(o.prefs);
    const auto entries = eng::ReadSqlitePrefsFile(file);
    if (!entries) return 1;
    PrintPrefs(*entries);
    return 0;
}

// Every line goes to the log file; the console shows errors, and everything with --verbose.
void SetUpLog(const app::AppOptions& o) {
    if (!o.verbose) eng::Log::SetStderrMinimum(eng::LogLevel::Error);
    if (!o.log.empty()) {
        if (!eng::Log::AddFreshFileSink(o.log)) eng::Log::Error("log: cannot write " + o.log);
        return;
    }
    const std::filesystem::path folder = eng::Application::stateFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string file = (folder / "skimball.log").string();
    if (ec || !eng::Log::AddFreshFileSink(file))
        eng::Log::Error("log: cannot write " + file + "; only errors are shown (--verbose shows everything)");
}

int Run(const app::AppOptions& o) {
    if (o.seed) eng::Random::InitState(*o.seed);
    scene::SetLevelPick({o.tier, o.order});
    if (!o.assets.empty()) {
        if (std::filesystem::is_directory(o.assets))
            eng::Resources::SetRoot(o.assets);
        else
            eng::Log::Error("--assets " + o.assets + " is not a folder; using " + eng::Resources::Root().string());
    }
    // Opening the store (a first launch creates it) needs nothing the window needs: it is opened
    // while the window opens, and installed before anything reads it.
    std::future<std::unique_ptr<eng::PrefsStore>> opening = std::async(std::launch::async, OpenPrefs, std::cref(o));
    auto installPrefs = [&opening] {
        if (!opening.valid()) return;
        if (auto store = opening.get()) eng::PlayerPrefs::Install(std::move(store));
    };

    eng::Scene& scene = eng::Scene::Current();
    eng::Screen::SetSize(o.width, o.height);
    eng::Screen::SetSafeInsets({static_cast<float>(o.insetLeft), static_cast<float>(o.insetTop),
                                static_cast<float>(o.insetRight), static_cast<float>(o.insetBottom)});
    if (o.difficultyReport) {
        installPrefs();
        NimboSDKInterface::UseDefault();  // no adverts or consent between the measured runs
        const int result = app::RunDifficultyReport(scene, o.difficultyRuns, o.seed.value_or(1));
        scene.Quit();
        return result;
    }
    app::Session session(o, scene);
    session.frameLimit = o.frames;
    session.load = [&session, &scene, &o, &installPrefs] {
        installPrefs();
        session.channel = app::SelectHostSdk(o);
        if (o.demo) {
            app::RegisterDemoScene(scene);
            scene.LoadScene(app::kDemoScene);
        } else {
            scene::RegisterGameScene(scene);
            scene.LoadScene(scene::kGameScene);
        }
    };
    if (o.autoplay > 0 || o.economyReport)
        session.pilot = std::make_unique<app::AutoPilot>(
            o.autoplay > 0 ? o.autoplay : 5000,
            app::AutoPilot::Options{o.autoplayShop || o.economyReport, o.autoplayDouble, o.rssEvery, o.economyReport});
    if (!o.script.empty()) {
        try {
            app::Script script = app::ParseScript(eng::Resources::ReadFile(o.script));
            for (const auto& e : script.errors) eng::Log::Error("script " + o.script + ": " + e + " (skipped)");
            session.script = std::make_unique<app::ScriptRunner>(std::move(script));
            session.script->flight = [f = std::make_shared<app::RunFlight>()](eng::Scene& s) { return (*f)(s); };
            session.script->consent = [&session](bool agree) {
                SimulatedChannel* channel = session.channel;
                if (!channel || !channel->State().consentAsked) return false;
                agree ? channel->Agree() : channel->Decline();
                return true;
            };
        } catch (const eng::ResourceError& e) {
            eng::Log::Error("script: cannot read " + o.script + ": " + e.what() + "; playing without it");
        }
    }

    int result = 0;
    bool windowed = app::WindowAvailable(o);
    if (!windowed && !o.screenshot.empty())
        eng::Log::Error("--screenshot needs a window; with no display run it with SDL_VIDEODRIVER=offscreen");
    if (windowed) {
        bool failed = false;
        result = app::RunWindowed(session, failed);
        if (failed) {
            eng::Log::Error("window: none could be made; playing headless");
            windowed = false;
        }
    }
    if (!windowed) {
        if (!session.pilot && !session.script && session.frameLimit < 0) {
            session.frameLimit = 60 * 60;
            eng::Log::Debug("headless: nothing to play; stopping after one minute of game time");
        }
        app::RunHeadless(session);
        if (o.frameStats) std::printf("%s\n", session.stats.Line("headless game frames, no drawing").c_str());
        if (!o.screenshot.empty()) result = 1;
    }
    installPrefs();
    if (!scene.quitRequested()) scene.Quit();
    if (session.pilot && !session.pilot->Summarize()) result = result ? result : 1;
    if (o.dumpPrefs) PrintPrefs(eng::PlayerPrefs::Store().Dump());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file size limit a write is to fail, not end the game: the store keeps such progress
    // in memory and says so.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParsedOptions parsed = app::ParseOptions(args);
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    // The host may find the system asking for reduced motion too.
    if (parsed.options.reducedMotion) eng::Accessibility::SetReducedMotion(true);
    app::SetUpHost(parsed.options);
    SetUpLog(parsed.options);
    for (const auto& e : parsed.errors) eng::Log::Error(e);
    if (parsed.options.exportSave) return app::ExportSave(parsed.options);
    if (parsed.options.importSave)
        return app::ImportSave(parsed.options, [&parsed] { return OpenPrefs(parsed.options); });
    if (app::DumpOnly(parsed.options)) return DumpStoredPrefs(parsed.options);
    try {
        return Run(parsed.options);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("skimball: stopped by an unexpected error: ") + e.what());
        return 1;
    }
}
