#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/GameLoop.h"
#include "app/SdkOverlay.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/SdlHost.h"
#include "engine/ui/Canvas.h"
#include "sdk/SimulatedChannel.h"

namespace app {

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
    eng::sdl::HostOptions ho;
    ho.width = o.width;
    ho.height = o.height;
    ho.fontFile = o.font;
    ho.vsync = !lockstep;
    auto host = eng::sdl::SdlHost::Create(ho);
    if (!host) {
        windowFailed = true;
        return 0;
    }
    windowFailed = false;
    if (s.load) s.load();
    auto last = Clock::now();
    double pending = 0;
    int result = 0;
    while (true) {
        const auto start = Clock::now();
        const double real = std::chrono::duration<double>(start - last).count();
        last = start;
        const eng::gl::HostOverlay overlay = OverlayFor(s.channel);
        if (!host->PumpEvents(s.scene, overlay)) break;
        if (lockstep) {
            s.Step();
            if (s.channel) s.channel->Tick(eng::Time::kFrame);
        } else {
            // A long stall (a dragged window, a breakpoint) does not replay as a burst of frames.
            pending = std::min(pending + real, 0.25);
            while (pending >= eng::Time::kFrame && !s.Done(true)) {
                s.Step();
                pending -= eng::Time::kFrame;
            }
            if (s.channel) s.channel->Tick(static_cast<float>(real));
        }
        const bool done = s.Done(true);
        host->UpdateAudio(s.scene);
        // Nobody looks at a screenshot run before its last frame, and drawing the race on a
        // software driver costs far more than playing it.
        const bool draw = done || o.screenshot.empty();
        if (draw) host->Draw(s.scene, OverlayFor(s.channel));
        if (done && !o.screenshot.empty()) {
            if (eng::sdl::WritePng(o.screenshot, host->ReadPixels()))
                eng::Log::Debug("screenshot: " + o.screenshot + " after " + std::to_string(s.frames) + " frames");
            else
                result = 1;
        }
        if (draw) host->Present();
        if (draw && o.frameStats) host->Finish();
        if (o.frameStats) s.stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (done) break;
    }
    if (o.frameStats)
        std::printf("%s\n", s.stats.Line(std::to_string(eng::Screen::width()) + "x" + std::to_string(eng::Screen::height()) +
                                         ", " + host->videoDriver() + ", " + host->renderer()).c_str());
    return result;
}

}  // namespace app
