// Builds without the SDL host: there is never a window.
#include "app/GameLoop.h"
#include "engine/Log.h"

namespace app {

bool WindowAvailable(const AppOptions& o) {
    if (!o.headless) eng::Log::Debug("this build has no window; playing headless");
    return false;
}

int RunWindowed(Session&, bool& windowFailed) {
    windowFailed = true;
    return 0;
}

}  // namespace app
