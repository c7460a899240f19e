#pragma once
// What differs between the hosts that start the program, in one file per host (DesktopHost.cpp,
// AndroidHost.cpp, BrowserHost.cpp): the platform's identity, where assets and preferences live, where the log
// goes, whether there is always a screen, and which SDK the game talks to.
#include "app/AppOptions.h"

class SimulatedChannel;

namespace app {

// First thing after the options are read.
void SetUpHost(const AppOptions& options);
// True where the host always has a screen to draw on, display or not.
bool HostHasScreen();
// The SDK the game talks to; the simulated channel when that is in use, else null.
SimulatedChannel* SelectHostSdk(const AppOptions& options);

}  // namespace app
