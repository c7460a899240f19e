#pragma once
// What differs between the hosts that start the program, in one file per host (DesktopHost.cpp,
// AndroidHost.cpp, BrowserHost.cpp): the platform's identity, where assets and preferences live,
// where the log goes, whether there is always a screen, which SDK the game talks to and what the
// system keeps of the screen.
#include "app/AppOptions.h"

class SimulatedChannel;

namespace app {

// First thing after the options are read.
void SetUpHost(const AppOptions& options);
// True where the host always has a screen to draw on, display or not.
bool HostHasScreen();
// The SDK the game talks to; the simulated channel when that is in use, else null.
SimulatedChannel* SelectHostSdk(const AppOptions& options);
// Where the host must ask for them: what the system keeps of the screen (its insets) and the
// player's reduced motion, read again after a size change and now and then. Every window pump.
void PollHostScreen();

}  // namespace app
