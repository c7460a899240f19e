/*
 * Advances a session one pass at a time and sums up how long frames took. A pass checks for a
 * pause, runs either a game frame or an interface frame, and then ticks the channel, whose state
 * decides the pause of the next pass. RunHeadless repeats this until Done, with LoopClock making
 * real time follow the pass count. FrameStats keeps times and splits in two vectors that share the
 * frame number as index, so anything that sorts has to work on a copy.
 */
#include "app/GameLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/MenuQueue.h"
#include "sdk/AndroidActivity.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SimulatedChannel.h"

namespace app {

double FrameStats::Median() const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    // Only the middle element has to land in its place, so a full sort is not needed. With an even
    // count this is the upper of the two middle values: 10, 12, 16 and 40 give 16.
    std::nth_element(s.begin(), s.begin() + static_cast<ptrdiff_t>(s.size() / 2), s.end());
    return s[s.size() / 2];
}

double FrameStats::Worst() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

double FrameStats::WorstOfFirst(size_t frames) const {
    const auto end = samples_.begin() + static_cast<ptrdiff_t>(std::min(frames, samples_.size()));
    return samples_.begin() == end ? 0 : *std::max_element(samples_.begin(), end);
}

double FrameStats::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    // The rank is cut down to a whole index, not interpolated: 200 samples at 0.99 give 197.01, so
    // the element at index 197. Clamping p keeps the index inside the vector.
    const auto k = static_cast<ptrdiff_t>(std::clamp(p, 0.0, 1.0) * static_cast<double>(s.size() - 1));
    std::nth_element(s.begin(), s.begin() + k, s.end());
    return s[static_cast<size_t>(k)];
}

std::string FrameStats::Line(const std::string& what) const {
    char buf[400];
    // Which frame was worst, and where its time went, tells a one-off stall (a load, a first use,
    // the driver) from steady cost.
    const auto worst = std::max_element(samples_.begin(), samples_.end());
    // With no samples, worst is the end iterator and must not be read; -1 marks that and picks an
    // empty split below.
    const long at = samples_.empty() ? -1 : static_cast<long>(worst - samples_.begin());
    const Split split = at < 0 ? Split{} : splits_[static_cast<size_t>(at)];
    std::snprintf(buf, sizeof buf,
                  "frame-stats: %zu frames, median %.2f ms, 99th percentile %.2f ms, worst %.2f ms (frame %ld: events "
                  "%.2f, logic %.2f, draw %.2f, present %.2f), worst of the first second %.2f ms (%s)",
                  count(), Median(), Percentile(0.99), Worst(), at, split.events, split.logic, split.draw,
                  split.present, WorstOfFirst(60), what.c_str());
    std::string line = buf;
    // The frames a player would feel as a hitch, with their split.
    const double median = Median();
    int listed = 0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        if (samples_[i] <= 3 * median) continue;
        if (listed++ == 0) line += "\nframe-stats: over 3x the median (frame: ms, events/logic/draw/present):";
        // Counting goes on past the eighth so the closing remark knows how many were left out: 11
        // slow frames list 8 "and 3 more".
        if (listed > 8) continue;
        std::snprintf(buf, sizeof buf, " %zu (%.1f: %.1f/%.1f/%.1f/%.1f)", i, samples_[i], splits_[i].events,
                      splits_[i].logic, splits_[i].draw, splits_[i].present);
        line += buf;
    }
    if (listed > 8) line += " and " + std::to_string(listed - 8) + " more";
    line += CpuLine();
    return line;
}

std::string FrameStats::CpuLine() const {
    // After the first second: start-up has its own measure.
    constexpr size_t kSkip = 60;
    if (samples_.size() <= kSkip) return "";
    std::vector<double> cpu;
    for (size_t i = kSkip; i < splits_.size(); ++i) cpu.push_back(splits_[i].cpu);
    std::vector<double> sorted = cpu;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // Frames added without a split carry a processor time of 0, as those of RunHeadless do, so
    // such a run gets no processor line.
    if (median <= 0) return "";
    const auto worst = std::max_element(cpu.begin(), cpu.end());
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "\nframe-stats: processor time after the first second: median %.2f ms, worst %.2f ms (frame %zu); "
                  "over 1.5x the median (frame: ms):",
                  median, *worst, static_cast<size_t>(worst - cpu.begin()) + kSkip);
    std::string line = buf;
    int listed = 0;
    for (size_t i = 0; i < cpu.size(); ++i) {
        if (cpu[i] <= 1.5 * median) continue;
        if (++listed > 400) continue;
        // Adding kSkip back gives the frame number in the whole run: cpu[0] is frame 60.
        std::snprintf(buf, sizeof buf, " %zu: %.1f", i + kSkip, cpu[i]);
        line += buf;
    }
    if (listed == 0) line += " none";
    if (listed > 400) line += " and " + std::to_string(listed - 400) + " more";
    return line;
}

// The order matters: consent is answered before the menu flag is worked out from it, and the pilot
// and then the script act before the tick, so the scene handles their input in this same frame.
void Session::Step() {
    // The pilot plays as a player who agrees to the publisher's terms.
    if (pilot && channel && channel->State().consentAsked) channel->Agree();
    // The consent step stands first in what shows over the menu: nothing else comes over it.
    MenuQueue::SetHostPanel(channel && (channel->State().consentAsked || channel->State().consentDeclined));
    if (pilot) pilot->BeforeFrame(scene);
    if (script) script->BeforeFrame(scene);
    scene.Tick();
    ++frames;
}

// More than a getter: each call sets or lifts the Covered reason and leaves other reasons alone. A
// loop has to ask again every pass, or the game would stay paused after the channel uncovers it.
bool Session::Paused() {
    eng::Application::SetPaused(eng::PauseReason::Covered, channel && channel->Covering());
    return eng::Application::isPaused();
}

void Session::TickChannel(float seconds, bool unattended) {
    if (!channel) return;
    // Ticked before the state is read, so an interstitial that ends in this tick resets the timer
    // at once and the next one starts from 0.
    channel->Tick(seconds);
    if (!channel->State().interstitialShowing) {
        interstitialFor_ = 0;
        return;
    }
    interstitialFor_ += seconds;
    if (unattended && interstitialFor_ >= kUnattendedInterstitial) {
        channel->CloseInterstitial();
        interstitialFor_ = 0;
    }
}

void Session::Idle() {
    // Under any other pause nothing runs and frames stands still, so waiting behind an advert does
    // not use up the frame limit.
    if (!eng::Application::pausedByPlayerOnly()) return;
    if (script) script->BeforeFrame(scene);
    scene.TickInterface();
    // Counted, so a frame limit ends a run the player left paused.
    ++frames;
}

void Session::Pass(bool unattended) {
    // Counted before the step, so under LoopClock the first frame already sees 1/60 s. It also
    // counts covered passes, without which the clock would stop during an advert.
    ++passes;
    if (!Paused())
        Step();
    else
        Idle();
    // Game time, so a headless run repeats exactly; a covered game waits as many frames.
    TickChannel(eng::Time::kFrame, unattended);
}

bool Session::Done(bool windowed) const {
    if (scene.quitRequested()) return true;
    if (channel && channel->CloseRequested()) return true;
    // A negative limit means none, while 0 ends the run before its first frame.
    if (frameLimit >= 0 && frames >= frameLimit) return true;
    if (pilot && pilot->finished()) return true;
    // A finished script ends only a run with no window, no pilot and no frame limit; with a limit,
    // the frames after the script are still played.
    return !windowed && !pilot && frameLimit < 0 && script && script->finished();
}

// The lambda holds a reference, so the session must outlive the clock. Clocks that are nested have
// to end in reverse order, since each puts back the source it replaced. After 120 passes the time
// reads 2 s.
LoopClock::LoopClock(const Session& s)
    : outer_(eng::Time::SetRealtimeSource([&s] { return static_cast<double>(s.passes) * eng::Time::kFrame; })) {}

LoopClock::~LoopClock() { eng::Time::SetRealtimeSource(std::move(outer_)); }

void RunHeadless(Session& s) {
    using Clock = std::chrono::steady_clock;
    // Stands before the load, so anything the first scene reads from real time already comes from
    // the passes. The timings below use the steady clock, because the session's own would give
    // each frame the same length.
    const LoopClock clock(s);
    if (s.load) s.load();
    while (!s.Done(false)) {
        const auto start = Clock::now();
        s.Pass(true);
        if (s.options.frameStats) s.stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

SimulatedChannel* InstallSimulatedChannel(const AppOptions& o) {
    const auto mode = o.simFault == SimFault::NeverAnswers     ? SimulatedChannel::Mode::NeverAnswers
                      : o.simFault == SimFault::AnswersTwice   ? SimulatedChannel::Mode::AnswersTwice
                      : o.simFault == SimFault::AnswersGarbage ? SimulatedChannel::Mode::AnswersGarbage
                                                               : SimulatedChannel::Mode::Normal;
    auto channel = std::make_unique<SimulatedChannel>(mode);
    // Taken before the move empties the pointer. It does not own the channel and is handed on only
    // once the install has succeeded.
    SimulatedChannel* raw = channel.get();
    // The installed activity lives as long as the process, as the SDK that holds it does.
    if (!AndroidActivity::Install(std::move(channel))) {
        eng::Log::Error("sdk: an activity is already installed; using the default SDK");
        NimboSDKInterface::UseDefault();
        return nullptr;
    }
    NimboSDKInterface::UseAndroid(*raw);
    return raw;
}

}  // namespace app
