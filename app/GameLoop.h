#pragma once
// What every host's loop drives (the session: the game frame, the pilot, the script, the channel)
// and the headless loop, which runs the fixed 1/60 s game frames back to back. Hosts with a screen
// pace the same frames through the one FrameLoop (app/FrameLoop.h).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AutoPilot.h"
#include "app/ScriptRunner.h"
#include "engine/Scene.h"

class SimulatedChannel;

namespace app {

// Milliseconds per frame, summarised at exit by --frame-stats.
class FrameStats {
public:
    // Where a windowed frame's time went.
    struct Split {
        double events = 0, logic = 0, draw = 0, present = 0;
        // The processor time of the whole process (a software driver's threads too): what a
        // frame costs, which a busy machine's waits do not blur.
        double cpu = 0;
    };
    void Add(double ms) { Add(ms, Split()); }
    void Add(double ms, Split split) {
        samples_.push_back(ms);
        splits_.push_back(split);
    }
    size_t count() const { return samples_.size(); }
    double Median() const;
    double Worst() const;
    // The worst of the first `frames` frames: what start-up leaves to the first frames shown.
    double WorstOfFirst(size_t frames) const;
    double Percentile(double p) const;  // p in [0, 1]
    std::string Line(const std::string& what) const;

private:
    std::string CpuLine() const;
    std::vector<double> samples_;
    std::vector<Split> splits_;
};

// What every loop drives besides the scene itself.
struct Session {
    Session(const AppOptions& o, eng::Scene& s) : options(o), scene(s) {}

    const AppOptions& options;
    eng::Scene& scene;
    SimulatedChannel* channel = nullptr;
    std::unique_ptr<AutoPilot> pilot;
    std::unique_ptr<ScriptRunner> script;
    // Builds the first scene; called once the screen size is known.
    std::function<void()> load;
    long frames = 0;
    long frameLimit = -1;
    long passes = 0;  // every pass, paused or not: the headless loop's clock
    FrameStats stats;

    // Input from the pilot and the script, then one game frame.
    void Step();
    // Pauses the application while the channel covers the game (on a phone an interstitial or a
    // video is an activity on top of it), resumes it once uncovered; true while paused for any
    // reason. Loops run no Step while it is true.
    bool Paused();
    // While the player alone holds the game paused: the script's input, then an interface frame,
    // so the pause panel answers. Anything else holding the pause: nothing.
    void Idle();
    // Advances the channel. With nobody at the screen (headless, a screenshot, the pilot or a
    // script playing), an interstitial closes itself after kUnattendedInterstitial seconds.
    void TickChannel(float seconds, bool unattended);
    static constexpr float kUnattendedInterstitial = 1.0f;
    // One pass of a lockstep loop: a game frame (an interface frame when paused), then the
    // channel by one frame.
    void Pass(bool unattended);
    // Quit asked, the channel closes the game (its terms were refused), frame limit reached, or
    // the pilot (or, when nothing else limits the run, the script) is through.
    bool Done(bool windowed) const;

private:
    float interstitialFor_ = 0;  // seconds the current interstitial has been up
};

// While it stands, real time is the session's passes, 1/60 s each, covered or paused: a loop that
// nobody paces (headless, a screenshot, a measurement) runs its frames back to back, and whatever
// waits on real time (adverts and their pacing) falls on the same frames however busy the machine
// is. The clock before comes back after.
class LoopClock {
public:
    explicit LoopClock(const Session& session);
    ~LoopClock();
    LoopClock(const LoopClock&) = delete;
    LoopClock& operator=(const LoopClock&) = delete;

private:
    std::function<double()> outer_;
};

// On the loop's own clock.
void RunHeadless(Session& session);

// The simulated channel in the mode the options ask for, installed as the SDK's activity; null
// (logged, the log-only SDK in use) when an activity is already installed.
SimulatedChannel* InstallSimulatedChannel(const AppOptions& o);
// False when no window could be made; the caller then runs headless.
bool WindowAvailable(const AppOptions& options);
// 0 on success; 1 when the screenshot could not be written.
int RunWindowed(Session& session, bool& windowFailed);

}  // namespace app
