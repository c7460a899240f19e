#include <SDL_system.h>
#include <android/log.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/HostSetup.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "sdk/jni/AndroidStartup.h"
#include "sdk/jni/JniWindow.h"

namespace app {

namespace {

// An app's standard error goes nowhere on the device: the log is logcat.
class LogcatSink : public eng::LogSink {
public:
    explicit LogcatSink(bool verbose) : verbose_(verbose) {}
    void Write(const eng::LogLine& line) override {
        const bool error = line.level == eng::LogLevel::Error;
        if (error || verbose_)
            __android_log_print(error ? ANDROID_LOG_ERROR : ANDROID_LOG_DEBUG, "skimball", "%s", line.text.c_str());
    }

private:
    bool verbose_;
};

}  // namespace

void SetUpHost(const AppOptions& o) {
    eng::Log::SetStderr(false);
    eng::Log::AddSink(std::make_shared<LogcatSink>(o.verbose));
    eng::Platform::Set(eng::PlatformKind::AndroidDevice);
    // The activity copies the package's assets to internal storage before SDL starts us.
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) {
        eng::Resources::SetRoot(std::filesystem::path(internal) / "assets");
        if (o.prefs.empty()) ::setenv("SKIMBALL_PREFS", (std::filesystem::path(internal) / "prefs.db").c_str(), 1);
    }
}

// SDL's activity has made the surface.
bool HostHasScreen() { return true; }

// The window's insets move with a turn, a fold or split screen, which resize the window; the
// player's animation setting changes in the system's settings, looked at twice a second.
void PollHostScreen() {
    static int pumps = 0, width = 0, height = 0;
    const bool resized = width != eng::Screen::width() || height != eng::Screen::height();
    if (!resized && ++pumps < 30) return;
    pumps = 0;
    width = eng::Screen::width();
    height = eng::Screen::height();
    if (JniWindow* window = JniWindow::Installed()) window->Apply();
}

// The device always talks to its activity; without one the SDK falls back to log lines.
SimulatedChannel* SelectHostSdk(const AppOptions&) {
    AndroidStartup::Run();
    return nullptr;
}

}  // namespace app
