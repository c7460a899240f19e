#pragma once
// The real desktop host: a portrait window with an OpenGL ES 2.0 context, drawing the scene and
// its user interface, feeding input, playing the music. One per process.
//
// Each display frame the executable calls, in order: PumpEvents, any number of scene ticks,
// UpdateAudio, Draw, then Present (or ReadPixels first for a screenshot).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/gl/HostOverlay.h"
#include "engine/gl/Renderer.h"
#include "engine/sdl/Png.h"

namespace eng::sdl {

using gl::HostOverlay;

struct HostOptions {
    int width = 540, height = 960;  // window size in screen units
    std::string title = "贴地飞球";
    std::string fontFile;  // empty: looked up through fontconfig
    bool vsync = true;
    bool audio = true;
    gl::DrawOptions draw;
};

class SdlHost {
public:
    // Null (logged) when no window or GL context can be made.
    static std::unique_ptr<SdlHost> Create(const HostOptions& options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // False once the window was closed; the scene has been told to quit.
    bool PumpEvents(Scene& scene, const HostOverlay& overlay);
    void UpdateAudio(Scene& scene);
    // False when nothing was drawn (paced, nothing changed since the frame on screen): then do not
    // Present.
    bool Draw(Scene& scene, const HostOverlay& overlay, FrameMode mode);
    // Readies the textures of the loaded scene, before its first frame is drawn; the window's
    // opening asks for no second drawing of it.
    void Prepare(Scene& scene);
    // Once the first frame is shown: every panel's text is made on a worker thread
    // (Renderer::WarmUp).
    void WarmUp(Scene& scene);
    // Once the first frame that took input is over: readies the music, the controllers, the
    // world's copy and the panels' layer (Renderer::Settle); nothing is shown.
    void Settle(Scene& scene, const HostOverlay& overlay);
    // The frame just drawn, rows top first.
    RgbaImage ReadPixels() const;
    void Present();
    // Waits until the GPU has drawn everything asked so far; a frame measured without it only
    // counts the queuing of its commands.
    void Finish();

    bool fontAvailable() const;
    // The window wears the game's icon (the first skin's ball); false when it could not be read.
    bool hasIcon() const { return icon_; }
    const std::string& videoDriver() const { return driver_; }
    const std::string& renderer() const { return renderer_; }

private:
    struct Parts;
    SdlHost() = default;
    void LookForControllers();
    std::unique_ptr<Parts> parts_;
    std::string driver_, renderer_;
    bool icon_ = false;
};

}  // namespace eng::sdl
