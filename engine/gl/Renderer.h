#pragma once
// Everything a host with an OpenGL ES 2 / WebGL 1 context draws a frame with: the world through
// the main camera, the flash, floating texts, the canvases and the host's overlay. Made once the
// context is current; the host provides text and image reading.
#include <memory>

#include "engine/Scene.h"
#include "engine/gl/FrameReuse.h"
#include "engine/gl/HostOverlay.h"
#include "engine/gl/Image.h"
#include "engine/gl/ScreenCover.h"
#include "engine/gl/TextAhead.h"
#include "engine/gl/TextRasteriser.h"
#include "engine/gl/TextureCache.h"

namespace eng::gl {

struct DrawOptions {
    // Tall text goes in bands of at most this many pixels (0: as tall as any device allows;
    // smaller only to try what small GPUs do).
    int textBand = 0;
    // Off: every frame drawn from scratch, every face of every mesh, lit per vertex; the same
    // picture at a higher cost, to check that the shortcuts change nothing.
    bool shortcuts = true;
    // Where a rasteriser pays for the pixels it hides (a software one): what nearer walls cover
    // on screen is left undrawn (with shortcuts). Not owned; it outlives the renderer.
    ScreenCovering* covering = nullptr;
    // Where the host has threads: how the panels' texts are made ahead (none: each when asked for).
    TextAheadStarter textsAhead = nullptr;
};

class Renderer {
public:
    // Null (logged) when the driver refuses the shaders.
    static std::unique_ptr<Renderer> Create(std::unique_ptr<TextRasteriser> text, ImageReader images,
                                            const DrawOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when nothing is drawn and the host keeps showing the frame drawn last: paced, when the
    // frame would show just what that one showed (an idle menu costs nothing), and in the one frame
    // after a scene was built or in which much new text was made (the next draws it).
    bool Draw(Scene& scene, const HostOverlay& overlay, int screenWidth, int screenHeight, FrameMode mode);
    // The next Draw draws whatever it shows (the window was exposed, resized or restored).
    void Invalidate();
    // Loads every texture the scene names, shown or not; call once the scene is loaded and has run
    // its first frame, before the first Draw.
    void Prepare(Scene& scene);
    // Once the first frame is shown: the text of every panel is made on a worker thread while
    // the player reads it, so no panel's first showing waits for its text.
    void WarmUp(Scene& scene, int screenWidth, int screenHeight);
    // Once the first frame that takes input is over: the world's copy and the panels' layer are
    // made under the picture on screen, so the first change only patches the layer. Nothing of it
    // is shown; the screen keeps the picture it shows.
    void Settle(Scene& scene, int screenWidth, int screenHeight, const HostOverlay& overlay);
    // The worker has made or left every text it was given.
    bool madeAhead() const;
    // Draw calls of the last frame's flat passes.
    size_t lastScreenDraws() const;
    // The frame just drawn, rows top first, opaque.
    RgbaImage ReadPixels(int screenWidth, int screenHeight) const;
    bool fontAvailable() const;
    // The picture on screen shows all the last frame asked for: no text left for later, no long
    // text still being made, not the picture before kept while the new one waits.
    bool showsAll() const;

private:
    struct Parts;
    Renderer();
    std::unique_ptr<Parts> parts_;
};

}  // namespace eng::gl
