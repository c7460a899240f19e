// The browser's host: the page's console is the log (errors as errors, so a test of the page sees
// them), the packed files under /assets, the preferences in the browser's storage, always a screen
// (the page's canvas).
#include <emscripten.h>

#include <memory>

#include "app/GameLoop.h"
#include "app/HostSetup.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/web/BrowserPrefsStore.h"
#include "sdk/NimboSDKInterface.h"

namespace app {

namespace {

// clang-format off
EM_JS(void, skimball_console, (int error, const char* text), {
    if (error) console.error(UTF8ToString(text)); else console.log(UTF8ToString(text));
});
// clang-format on

class ConsoleSink : public eng::LogSink {
public:
    void Write(const eng::LogLine& line) override {
        skimball_console(line.level == eng::LogLevel::Error ? 1 : 0, line.text.c_str());
    }
};

}  // namespace

void SetUpHost(const AppOptions& o) {
    eng::Log::SetStderr(false);
    eng::Log::AddSink(std::make_shared<ConsoleSink>());
    eng::Platform::Set(o.dev ? eng::PlatformKind::DesktopDevelopment : eng::PlatformKind::Web);
    eng::Resources::SetRoot("/assets");
    eng::PlayerPrefs::Install(std::make_unique<eng::web::BrowserPrefsStore>(eng::web::MakeLocalStorage()));
}

bool HostHasScreen() { return true; }

SimulatedChannel* SelectHostSdk(const AppOptions& o) {
    if (o.sdk == SdkChoice::Default) {
        NimboSDKInterface::UseDefault();
        return nullptr;
    }
    return InstallSimulatedChannel(o);
}

// The page's host reads the insets and the reduced-motion setting itself, as the page resizes.
void PollHostScreen() {}

}  // namespace app
