#include "app/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Time.h"
#include "sdk/SimulatedChannel.h"

namespace app {

double FrameStats::Median() const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    std::nth_element(s.begin(), s.begin() + static_cast<ptrdiff_t>(s.size() / 2), s.end());
    return s[s.size() / 2];
}

double FrameStats::Worst() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

std::string FrameStats::Line(const std::string& what) const {
    char buf[256];
    std::snprintf(buf, sizeof buf, "frame-stats: %zu frames, median %.2f ms, worst %.2f ms (%s)", count(), Median(),
                  Worst(), what.c_str());
    return buf;
}

void Session::Step() {
    // The pilot plays as a player who agrees to the publisher's terms.
    if (pilot && channel && channel->State().consentAsked) channel->Agree();
    if (pilot) pilot->BeforeFrame(scene);
    if (script) script->BeforeFrame(scene);
    scene.Tick();
    ++frames;
}

bool Session::Done(bool windowed) const {
    if (scene.quitRequested()) return true;
    if (channel && channel->CloseRequested()) return true;
    if (frameLimit >= 0 && frames >= frameLimit) return true;
    if (pilot && pilot->finished()) return true;
    return !windowed && !pilot && frameLimit < 0 && script && script->finished();
}

void RunHeadless(Session& s) {
    using Clock = std::chrono::steady_clock;
    if (s.load) s.load();
    while (!s.Done(false)) {
        const auto start = Clock::now();
        s.Step();
        // Game time, so a headless run repeats exactly.
        if (s.channel) s.channel->Tick(eng::Time::kFrame);
        if (s.options.frameStats)
            s.stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

}  // namespace app
