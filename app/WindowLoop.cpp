#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/GameLoop.h"
#include "app/SdkOverlay.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/Canvas.h"
#include "sdk/SimulatedChannel.h"

namespace app {

namespace {
constexpr long kDisplayFrameMicros = 1'000'000 / 60;
}  // namespace

bool WindowAvailable(const AppOptions& o) {
    if (o.headless) return false;
#ifdef __ANDROID__
    return true;  // SDL's activity has made the surface
#endif
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

int RunWindowed(Session& s, bool& windowFailed) {
    using Clock = std::chrono::steady_clock;
    const AppOptions& o = s.options;
    // Screenshots and measurements step one game frame per drawn frame, as fast as it goes.
    const bool lockstep = !o.screenshot.empty() || o.frameStats;
    const bool unattended = !o.screenshot.empty() || s.pilot || s.script;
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
    ho.vsync = !lockstep;
    auto host = eng::sdl::SdlHost::Create(ho);
    if (!host) {
        windowFailed = true;
        return 0;
    }
    windowFailed = false;
    if (s.load) s.load();
    // The first drawn frame shows the scene after its first game frame, never before it.
    s.Step();
    if (s.channel) s.channel->Tick(eng::Time::kFrame);
    if (o.screenshot.empty()) host->Prepare(s.scene, OverlayFor(s.channel));
    auto last = Clock::now();
    double pending = 0;
    int result = 0;
    long passes = 0, drawn = 0;
    while (true) {
        const auto start = Clock::now();
        const double real = std::chrono::duration<double>(start - last).count();
        last = start;
        const eng::gl::HostOverlay overlay = OverlayFor(s.channel);
        if (!host->PumpEvents(s.scene, overlay)) break;
        if (lockstep) {
            s.Pass(unattended);
        } else {
            // A long stall (a dragged window, a breakpoint) does not replay as a burst of frames;
            // time spent paused is not made up afterwards.
            pending = s.Paused() ? 0 : std::min(pending + real, 0.25);
            if (s.Paused()) s.Idle();
            while (pending >= eng::Time::kFrame && !s.Done(true) && !s.Paused()) {
                s.Step();
                pending -= eng::Time::kFrame;
            }
            s.TickChannel(static_cast<float>(real), unattended);
        }
        const bool done = s.Done(true);
        host->UpdateAudio(s.scene);
        // Nobody looks at a screenshot run before its last frame, and drawing the race on a
        // software driver costs far more than playing it.
        bool draw = done || o.screenshot.empty() || o.frameStats;
        // Paced, a frame that would show what the screen already shows is not drawn at all.
        if (draw) draw = host->Draw(s.scene, OverlayFor(s.channel), !lockstep);
        ++passes;
        drawn += draw;
        if (done && !o.screenshot.empty()) {
            // Drawn again, the same, until it comes from what a window shows a still screen from
            // (the world's copy and the panels' layer), so the picture is what a player sees.
            for (int again = 0; again < 3; ++again) host->Draw(s.scene, OverlayFor(s.channel));
            if (eng::sdl::WritePng(o.screenshot, host->ReadPixels()))
                eng::Log::Debug("screenshot: " + o.screenshot + " after " + std::to_string(s.frames) + " frames");
            else
                result = 1;
        }
        if (draw) host->Present();
        // Without the finish a swap that never blocks (offscreen, some X servers) lets the
        // driver queue frames without bound.
        if (draw) host->Finish();
        if (o.frameStats) s.stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (done) break;
        // Where vsync does not hold the swap back, wait out the rest of the display frame.
        if (!lockstep) std::this_thread::sleep_until(start + std::chrono::microseconds(kDisplayFrameMicros));
    }
    eng::Log::Debug("window: drew " + std::to_string(drawn) + " of " + std::to_string(passes) + " display frames");
    if (o.frameStats)
        std::printf("%s\n",
                    s.stats
                        .Line(std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height()) +
                              ", " + host->videoDriver() + ", " + host->renderer())
                        .c_str());
    return result;
}

}  // namespace app
