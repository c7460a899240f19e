#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "app/FrameLoop.h"
#include "app/GameLoop.h"
#include "app/HostSetup.h"
#include "app/SdkOverlay.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/Canvas.h"
#include "sdk/SimulatedChannel.h"

namespace app {

namespace {
using Clock = std::chrono::steady_clock;
constexpr long kDisplayFrameMicros = 1'000'000 / 60;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

bool WindowAvailable(const AppOptions& o) {
    if (o.headless) return false;
    if (HostHasScreen()) return true;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

namespace {

// The window as the frame loop's host; a screenshot run writes its last frame before showing it.
class WindowFrames : public FrameHost {
public:
    WindowFrames(Session& s, eng::sdl::SdlHost& host) : s_(s), host_(host) {}
    bool PumpEvents() override {
        const Clock::time_point start = Clock::now();
        const bool more = host_.PumpEvents(s_.scene, OverlayFor(s_.channel));
        PollHostScreen();
        split.events += Ms(start);
        return more;
    }
    bool Draw(FrameMode mode) override {
        const Clock::time_point start = Clock::now();
        if (audio) host_.UpdateAudio(s_.scene);
        if (Shooting()) mode = FrameMode::Settled;
        const bool drawn = host_.Draw(s_.scene, OverlayFor(s_.channel), mode);
        split.draw += Ms(start);
        return drawn;
    }
    void Present() override {
        const Clock::time_point start = Clock::now();
        if (Shooting()) {
            if (eng::sdl::WritePng(s_.options.screenshot, host_.ReadPixels()))
                eng::Log::Debug("screenshot: " + s_.options.screenshot + " after " + std::to_string(s_.frames) +
                                " frames");
            else
                result = 1;
        }
        host_.Present();
        // Without the finish a swap that never blocks (offscreen, some X servers) lets the
        // driver queue frames without bound.
        host_.Finish();
        // For start-up measurements (bench/startup.py), on the clock other programs read too.
        if (!shown_) {
            shown_ = true;
            const auto at = std::chrono::steady_clock::now().time_since_epoch();
            char line[96];
            std::snprintf(line, sizeof line, "window: first frame shown at %.3f ms",
                          std::chrono::duration<double, std::milli>(at).count());
            eng::Log::Debug(line);
        }
        split.present += Ms(start);
    }
    int result = 0;
    FrameStats::Split split;  // of the frame under way, for --frame-stats
    bool audio = true;        // the music and the effects follow the scene

private:
    bool Shooting() const { return !s_.options.screenshot.empty() && s_.Done(true); }
    Session& s_;
    eng::sdl::SdlHost& host_;
    bool shown_ = false;
};

}  // namespace

int RunWindowed(Session& s, bool& windowFailed) {
    const AppOptions& o = s.options;
    // Measurements draw every frame; screenshots step one game frame per display frame, as fast
    // as it goes, and draw the last.
    const FrameMode mode = o.frameStats            ? FrameMode::EveryFrame
                           : !o.screenshot.empty() ? FrameMode::Settled
                                                   : FrameMode::Paced;
    const bool unattended = !o.screenshot.empty() || s.pilot || s.script;
    std::optional<LoopClock> clock;
    if (mode != FrameMode::Paced) clock.emplace(s);
    eng::sdl::HostOptions ho;
    ho.width = o.width;
    ho.height = o.height;
    ho.fontFile = o.font;
    // Lets a desktop run draw tall text as a GPU with small textures must.
    if (const char* band = std::getenv("SKIMBALL_TEXT_BAND"); band && *band) {
        char* end = nullptr;
        const long v = std::strtol(band, &end, 10);
        if (*end == '\0' && v >= 16 && v <= 1 << 16)
            ho.draw.textBand = static_cast<int>(v);
        else
            eng::Log::Error(std::string("window: SKIMBALL_TEXT_BAND=") + band + " is no band height, ignored");
    }
    // Draws every frame from scratch, to check that the drawing shortcuts change nothing.
    if (const char* draw = std::getenv("SKIMBALL_DRAW"); draw && *draw) {
        if (std::string(draw) == "plain")
            ho.draw.shortcuts = false;
        else
            eng::Log::Error(std::string("window: SKIMBALL_DRAW=") + draw + " is not \"plain\", ignored");
    }
    ho.vsync = mode == FrameMode::Paced;
    const auto opening = Clock::now();
    auto host = eng::sdl::SdlHost::Create(ho);
    if (!host) {
        windowFailed = true;
        return 0;
    }
    windowFailed = false;
    const auto opened = Clock::now();
    if (s.load) s.load();
    WindowFrames frames(s, *host);
    // The sound device opens once the menu answers (a screenshot, which settles nothing, as it asks).
    frames.audio = !o.screenshot.empty();
    FrameLoop loop(s, frames, mode, unattended);
    if (o.frameStats)
        loop.step = [&s, &frames] {
            const Clock::time_point start = Clock::now();
            s.Step();
            frames.split.logic += Ms(start);
        };
    loop.Begin();
    const auto begun = Clock::now();
    // The first frame is shown as soon as it can be; the panels' texts are made on a worker while
    // the player reads it, and the rest once the first frame that takes input is over. A
    // screenshot run shows nothing before its last frame.
    if (o.screenshot.empty()) {
        host->Prepare(s.scene);
        loop.Show();
    }
    const auto shown = Clock::now();
    host->WarmUp(s.scene);
    auto ms = [](auto from, auto to) {
        return std::to_string(std::lround(std::chrono::duration<double, std::milli>(to - from).count()));
    };
    eng::Log::Debug("window: start-up: window and drawing " + ms(opening, opened) + " ms, scene and its first frame " +
                    ms(opened, begun) + " ms, first picture " + ms(begun, shown) + " ms, texts handed to a worker " +
                    ms(shown, Clock::now()) + " ms");
    frames.split = {};
    auto last = Clock::now();
    while (true) {
        const auto start = Clock::now();
        const double cpuStart = o.frameStats ? ProcessCpuMs() : 0;
        const double real = std::chrono::duration<double>(start - last).count();
        last = start;
        const bool more = loop.Frame(real);
        // The first frame that took the player's input is over: from here a tap is answered.
        const bool first = loop.displayFrames() == 1;
        if (first) {
            char line[96];
            std::snprintf(line, sizeof line, "window: first frame taking input done at %.3f ms",
                          std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count());
            eng::Log::Debug(line);
        }
        if (o.frameStats) {
            frames.split.cpu = ProcessCpuMs() - cpuStart;
            s.stats.Add(Ms(start), frames.split);
            frames.split = {};
        }
        // What the first change stands on, made once the menu answers rather than before.
        if (first && o.screenshot.empty()) {
            const auto settling = Clock::now();
            host->Settle(s.scene, OverlayFor(s.channel));
            frames.audio = true;
            eng::Log::Debug("window: the copy, the layer, the music and the controllers made ready in " +
                            ms(settling, Clock::now()) + " ms");
        }
        if (!more) break;
        // Where vsync does not hold the swap back, wait out the rest of the display frame.
        if (mode == FrameMode::Paced)
            std::this_thread::sleep_until(start + std::chrono::microseconds(kDisplayFrameMicros));
    }
    eng::Log::Debug("window: drew " + std::to_string(loop.drawnFrames()) + " of " +
                    std::to_string(loop.displayFrames()) + " display frames");
    if (o.frameStats)
        std::printf("%s\n",
                    s.stats
                        .Line(std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height()) +
                              ", " + host->videoDriver() + ", " + host->renderer())
                        .c_str());
    return frames.result;
}

}  // namespace app
