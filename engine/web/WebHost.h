#pragma once
// The browser host: the page's canvas with a WebGL 1 context, drawn by the same OpenGL ES 2 code
// as the desktop; touch, mouse and keys from the page; the phone's back key (the browser's back)
// as Escape; the name field typed through a hidden HTML input so phone keyboards and input
// methods work; music through Web Audio; pause and resume when the page is hidden and shown.
//
// Each animation frame the page's loop calls, in order: PumpEvents, any number of scene ticks,
// Draw (audio and drawing), and Present when Draw drew.
#include <functional>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/FrameMode.h"
#include "engine/gl/HostOverlay.h"

namespace eng::web {

using gl::HostOverlay;

struct HostOptions {
    std::string canvas = "#canvas";
    std::string textInput = "skimball-text";  // id of the hidden <input>
};

class WebHost {
public:
    // Null (logged, and the page told) when the browser has no WebGL.
    static std::unique_ptr<WebHost> Create(Scene& scene, const HostOptions& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Sizes the drawing buffer to the canvas, hands queued text input to the focused field and
    // keeps the hidden input in step with it.
    void PumpEvents(const HostOverlay& overlay);
    // False when nothing was drawn (paced, nothing changed): the canvas keeps its picture. The
    // overlay drawn takes the presses that come before the next frame.
    bool Draw(const HostOverlay& overlay, FrameMode mode);
    // The browser shows the canvas when the frame returns; this counts the drawn frame for the
    // page (globalThis.skimballFramesDrawn).
    void Present();

    // A touch as the page would deliver it, in CSS pixels of the canvas; for the built-in pilot.
    void DispatchTouch(const char* type, Vec2 screen);
    // Fetches the sounds; once the first frame is on screen, so that it waits for none of them.
    void LoadSounds();
    bool paused() const;
    // The canvas shows everything the game last asked for (a test's screenshot is then true).
    bool showsAll() const;
    // Called when something from outside the game arrives (input, a resize, the page shown or
    // turned): a page that stopped asking for animation frames starts again.
    void SetWake(std::function<void()> wake);

    struct Parts;

private:
    WebHost() = default;
    std::unique_ptr<Parts> parts_;
};

}  // namespace eng::web
