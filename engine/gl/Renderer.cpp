#include "engine/gl/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/Painter.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/ScreenCopy.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextCache.h"
#include "engine/ui/TextLayout.h"
#include "engine/gl/UiRenderer.h"

namespace eng::gl {

// Declared in the order they must be built; torn down in reverse.
struct Renderer::Parts {
    std::unique_ptr<Shaders> shaders;
    std::unique_ptr<MeshSet> meshes;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SceneRenderer> world;
    std::unique_ptr<UiRenderer> ui;
    // What the last frame drawn showed of the world, to tell a still frame.
    std::vector<float> lastWorld;
    bool stillValid = false;
    ScreenCopy worldCopy;
    bool shortcuts = true;
    bool drawnOnce = false;  // something is on screen to go on showing
    int waits = 0;           // frames in a row that kept the picture before them
    int sceneLoads = -1;     // of the scene last looked at

    ~Parts() {
        ui.reset();
        world.reset();
        painter.reset();
        text.reset();
        textures.reset();
        meshes.reset();
        shaders.reset();
    }
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() { TextLayout::SetMeasurer({}); }

namespace {
// Many phones and browsers allow no more; bands this tall stay few for any panel.
constexpr int kMaxTextBand = 2048;
}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::unique_ptr<TextRasteriser> text, ImageReader images,
                                           const DrawOptions& options) {
    std::unique_ptr<Renderer> r(new Renderer());
    Parts& p = *r->parts_;
    p.shaders = Shaders::Create();
    if (!p.shaders) return nullptr;
    p.meshes = std::make_unique<MeshSet>();
    p.textures = std::make_unique<TextureCache>(std::move(images));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (maxTexture < 64) {
        Log::Error("window: the driver gives no usable texture size limit (" + std::to_string(maxTexture) +
                   "), text goes in textures of " + std::to_string(kMaxTextBand) + " pixels at most");
        maxTexture = kMaxTextBand;
    }
    const int band = std::min({maxTexture, kMaxTextBand, options.textBand > 0 ? options.textBand : kMaxTextBand});
    p.text = std::make_unique<TextCache>(std::move(text), maxTexture, band);
    Log::Debug("window: textures up to " + std::to_string(maxTexture) + " pixels, text in bands of " +
               std::to_string(band));
    p.painter = std::make_unique<Painter>(*p.shaders, *p.text, options.shortcuts);
    p.world = std::make_unique<SceneRenderer>(*p.shaders, *p.meshes, *p.textures, options.shortcuts);
    p.shortcuts = options.shortcuts;
    p.ui = std::make_unique<UiRenderer>(*p.painter, *p.textures);
    // Labels are measured by the very texts that will be drawn (the cache keeps them).
    TextLayout::SetMeasurer([text = p.text.get()](const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
        if (utf8.empty()) return 0;
        const int height = text->Available() ? text->Get(utf8, pixelSize, bold, maxWidth).height : 0;
        return height > 0 ? height : -1;
    });
    return r;
}

void Renderer::Invalidate() { parts_->stillValid = false; }

namespace {
// New text is made for at most this long in a frame (a panel of names and scores takes longer);
// the rest waits for the next frames, which keep showing the last picture until the text is made,
// at most kMaxWaits frames in a row.
constexpr double kTextSecondsPerFrame = 0.003;
constexpr int kMaxWaits = 4;
}  // namespace

bool Renderer::Draw(Scene& scene, const HostOverlay& overlay, int w, int h, FrameMode mode) {
    Parts& p = *parts_;
    if (mode == FrameMode::Settled) {
        // Drawn again, the same, until it comes from what a window shows a still screen from
        // (the world's copy and the panels' layer), so the picture is what a player sees.
        for (int again = 0; again < 3; ++again) Draw(scene, overlay, w, h);
    }
    const bool skipStill = mode == FrameMode::Paced;
    // A frame may wait only where a picture is on screen to go on showing.
    const bool mayWait = p.drawnOnce && p.waits < kMaxWaits;
    auto wait = [&p] {
        p.painter->Discard();
        p.text->SetBudget(0);
        ++p.waits;
        p.stillValid = false;
        return false;
    };
    // A frame that built a new scene has done enough: it makes the new scene's textures and the
    // texts it shows, and the next frame draws the new scene.
    const bool loaded = p.sceneLoads != scene.loadCount();
    p.sceneLoads = scene.loadCount();
    p.text->BeginFrame();
    p.text->SetBudget(mayWait ? kTextSecondsPerFrame : 0);
    if (loaded && mayWait) {
        p.world->Prepare(scene);
        p.painter->Begin(w, h);
        p.ui->DrawCanvases(scene, false);
        return wait();
    }
    // The flat passes are listed first: when they hide the whole screen the world is not drawn.
    p.painter->Begin(w, h);
    if (const auto age = SceneRenderer::FlashAge()) p.ui->DrawFlash(w, h, static_cast<float>(*age));
    p.ui->DrawFloatingTexts(scene);
    p.ui->DrawCanvases(scene, false);
    p.ui->DrawOverlay(overlay, w, h);
    if (p.text->putOff()) return wait();
    p.text->SetBudget(0);
    // A world hidden behind a full-screen panel is not looked at, nor compared.
    const bool hidden = p.painter->CoversScreen();
    if (!hidden) p.world->Gather(scene, w, h);
    std::vector<float> world = hidden ? std::vector<float>{} : p.world->Signature();
    const bool sameWorld = world == p.lastWorld;
    const bool worldStill = !hidden && sameWorld;
    // The same world as the frame before: its picture goes under the panels.
    const bool fromCopy = p.shortcuts && worldStill && p.worldCopy.Holds(w, h);
    if (fromCopy) p.painter->Backdrop(p.worldCopy.texture(), p.worldCopy.generation());
    if (skipStill) {
        const bool still = p.stillValid && sameWorld && !SceneRenderer::FlashAge() && p.painter->SameAsLast();
        p.stillValid = true;
        if (still) {
            p.painter->Discard();
            p.waits = 0;
            return false;
        }
    } else {
        p.stillValid = false;
    }
    p.lastWorld = std::move(world);
    p.world->DrawGathered(w, h, hidden || fromCopy);
    // Standing still a second frame: kept for the frames after, while it stays so.
    if (p.shortcuts && worldStill && !fromCopy)
        p.worldCopy.Capture(w, h);
    else if (!worldStill)
        p.worldCopy.Drop();
    p.painter->Flush();
    p.drawnOnce = true;
    p.waits = 0;
    return true;
}

void Renderer::Prepare(Scene& scene, int w, int h, const HostOverlay& overlay) {
    Parts& p = *parts_;
    p.world->Prepare(scene);
    // Frames with every panel shown, never presented: they rasterise the panels' text, load their
    // textures and run every shader and blending state once (the second one through the layer),
    // so none of it waits for a panel's first showing.
    for (int pass = 0; pass < 2; ++pass) {
        p.text->BeginFrame();
        p.painter->Begin(w, h);
        p.ui->DrawFlash(w, h, 0);
        p.ui->DrawCanvases(scene, true);
        p.world->Draw(scene, w, h, false);
        p.painter->Flush();
    }
    // Then the first frame itself, until it stands on the layers later frames use (the world's
    // picture, then the panels' layer over it), so the first frame shown costs no more than those
    // after it.
    for (int pass = 0; pass < 4; ++pass) Draw(scene, overlay, w, h);
    glFinish();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // None of it was shown: the first frame must draw.
    p.drawnOnce = false;
}

size_t Renderer::lastScreenDraws() const { return parts_->painter->drawCalls(); }

RgbaImage Renderer::ReadPixels(int width, int height) const {
    RgbaImage image;
    image.width = width;
    image.height = height;
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    image.pixels.resize(flipped.size());
    // GL reads bottom row first.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(flipped.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                    image.pixels.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    return image;
}

bool Renderer::fontAvailable() const { return parts_->text->Available(); }

}  // namespace eng::gl
