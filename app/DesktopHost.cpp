#include "app/GameLoop.h"
#include "app/HostSetup.h"
#include "engine/Platform.h"
#include "sdk/NimboSDKInterface.h"

namespace app {

void SetUpHost(const AppOptions& o) {
    eng::Platform::Set(o.dev ? eng::PlatformKind::DesktopDevelopment : eng::PlatformKind::Desktop);
}

bool HostHasScreen() { return false; }

SimulatedChannel* SelectHostSdk(const AppOptions& o) {
    // The demo scene makes no SDK calls: no channel, and so no consent step over it.
    if (o.sdk == SdkChoice::Default || o.demo) {
        NimboSDKInterface::UseDefault();
        return nullptr;
    }
    return InstallSimulatedChannel(o);
}

// The desktop's screen is what --size and --insets say.
void PollHostScreen() {}

}  // namespace app
