#pragma once
// The game on the page: the desktop's session and frame loop on the page's canvas, stepped in
// fixed 1/60 s frames from the page's animation frames; the logic of a run's frames timed for the
// page's figures.
#include <memory>

#include "app/AppOptions.h"
#include "app/FrameLoop.h"
#include "app/GameLoop.h"
#include "app/LogicTimes.h"
#include "app/RunFlight.h"

class SimulatedChannel;

namespace eng::web {
class WebHost;
}

namespace app {

struct Page {
    explicit Page(AppOptions o);
    ~Page();
    AppOptions options;
    Session session;
    SimulatedChannel* channel = nullptr;
    std::unique_ptr<eng::web::WebHost> host;
    std::unique_ptr<FrameHost> frames;
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<RunFlight> flight;  // the built-in pilot's finger (?autopilot=1)
    bool flying = false;
    bool menuShown = false;
    bool ended = false;
    double last = 0;  // the page's clock at the last animation frame, in ms
    // A still page asks for no animation frames: after kStillFrames frames that drew nothing it
    // looks again every kIdleTickMs (the game's own timers), and wakes at once on anything from
    // outside (input, a resize, the page shown again).
    long stillFrames = 0;
    long drawnBefore = 0;
    bool idle = false;
    long idleTimer = 0;
    static constexpr long kStillFrames = 30;
    static constexpr double kIdleTickMs = 250;
    // Game logic per fixed frame of a run being played. The browser's clock is coarse (0.1 ms), so
    // a mean over many frames says more than one frame.
    LogicTimes logic;
};

// A step of the start, as a performance mark ("skimball-host"): where the time to the first frame
// goes.
void MarkPageStart(const char* name);
// Builds the host and the game scene and starts the animation frames; false when the page cannot
// draw (no WebGL: the page was told).
bool StartPage(const AppOptions& options, bool autopilot);
// The page once started; null before.
Page* ThePage();
// Asks for animation frames again if the page had stopped: something changed the game from outside
// its frames (a test's probe).
void WakePage();
// A run is being played.
bool Playing();
// The game goes to another tab of the page: everything the store holds is written out, then this
// page's game runs no frame and writes nothing again. False when the browser refuses to store:
// the progress lives only here, so the game goes on.
bool HandOver();
// One game frame: the pilot's finger first, then the game logic, timed while a run is played.
void StepPage(Page& page);

}  // namespace app
