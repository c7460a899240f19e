#include "engine/gl/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/FrameReuse.h"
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
    ScreenCopy worldCopy;
    FrameReuse reuse;
    int sceneLoads = -1;    // of the scene last looked at
    bool showsAll = false;  // the picture on screen has everything the last frame asked for

    FrameFacts Record(Scene& scene, const HostOverlay& overlay, int w, int h, FrameMode mode);
    FrameOutcome Execute(const FramePlan& plan, bool sceneLoaded, Scene& scene, int w, int h);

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
    p.text = std::make_unique<TextCache>(std::move(text), maxTexture, band, options.textsAhead);
    Log::Debug("window: textures up to " + std::to_string(maxTexture) + " pixels, text in bands of " +
               std::to_string(band));
    p.painter = std::make_unique<Painter>(*p.shaders, *p.text);
    p.world = std::make_unique<SceneRenderer>(*p.shaders, *p.meshes, *p.textures, options.shortcuts, options.covering);
    p.reuse = FrameReuse(options.shortcuts);
    p.ui = std::make_unique<UiRenderer>(*p.painter, *p.textures);
    // Labels are measured by the very texts that will be drawn (the cache keeps them).
    TextLayout::SetMeasurer([text = p.text.get()](const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
        if (utf8.empty()) return TextLayout::Measure{0, true};
        if (!text->Available()) return TextLayout::Measure{};
        const TextTexture& t = text->Get(utf8, pixelSize, bold, maxWidth);
        return TextLayout::Measure{t.height > 0 ? t.height : -1, t.complete};
    });
    return r;
}

void Renderer::Invalidate() { parts_->reuse.Invalidate(); }

namespace {
// New text is made for at most this long in a frame (a panel of names and scores takes longer);
// the rest waits for the next frames, which keep showing the last picture until the text is made.
constexpr double kTextSecondsPerFrame = 0.003;
// Settling a frame takes at most this many drawings (a world that moves between them never does).
constexpr int kMaxSettlingDraws = 6;
}  // namespace

// The flat passes first: when they hide the whole screen the world is not even looked at.
FrameFacts Renderer::Parts::Record(Scene& scene, const HostOverlay& overlay, int w, int h, FrameMode mode) {
    FrameFacts f;
    f.sceneLoaded = sceneLoads != scene.loadCount();
    sceneLoads = scene.loadCount();
    text->BeginFrame();
    text->SetBudget(reuse.MayWait(mode) ? kTextSecondsPerFrame : 0);
    painter->Begin(w, h);
    const auto flash = SceneRenderer::FlashAge();
    if (flash) ui->DrawFlash(w, h, static_cast<float>(*flash));
    ui->DrawFloatingTexts(scene);
    ui->DrawCanvases(scene, false);
    ui->DrawOverlay(overlay, w, h);
    text->SetBudget(0);
    f.textPutOff = text->putOff();
    f.panelsCoverScreen = painter->CoversScreen();
    f.flash = flash.has_value();
    f.world = [this, &scene, w, h] {
        world->Gather(scene, w, h);
        return world->Signature();
    };
    f.panels = painter->commands();
    f.textDrops = text->drops();
    f.width = w;
    f.height = h;
    return f;
}

FrameOutcome Renderer::Parts::Execute(const FramePlan& plan, bool sceneLoaded, Scene& scene, int w, int h) {
    using World = FramePlan::World;
    FrameOutcome done;
    if (plan.show != FramePlan::Show::Draw) {
        painter->Discard();
        // A frame that built a new scene makes the new scene's textures; the next draws it.
        if (plan.show == FramePlan::Show::Wait && sceneLoaded) world->Prepare(scene);
        if (plan.spare) done.spareKept = painter->Spare(plan.layer);
        return done;
    }
    if (plan.world == World::FromCopy) painter->Backdrop(worldCopy.texture());
    world->DrawGathered(w, h, plan.world == World::Skip || plan.world == World::FromCopy);
    done.copyKept = plan.world == World::DrawAndKeep && worldCopy.Capture(w, h);
    // A layer made with the copy goes over the copy, as the frames after it will draw it.
    if (done.copyKept && plan.panels == FramePlan::Panels::IntoLayer) painter->Backdrop(worldCopy.texture());
    done.layerKept = painter->Flush(plan.panels, plan.patch, plan.over, plan.layer);
    if (plan.spare) done.spareKept = painter->Spare(plan.layer);
    return done;
}

bool Renderer::Draw(Scene& scene, const HostOverlay& overlay, int w, int h, FrameMode mode) {
    Parts& p = *parts_;
    FramePlan plan;
    for (int draws = 0; draws < (mode == FrameMode::Settled ? kMaxSettlingDraws : 1); ++draws) {
        const FrameFacts facts = p.Record(scene, overlay, w, h, mode);
        plan = p.reuse.Plan(facts, mode);
        p.reuse.Remember(p.Execute(plan, facts.sceneLoaded, scene, w, h));
        p.showsAll = plan.show != FramePlan::Show::Wait && !facts.textPutOff && !p.text->partial();
        if (p.reuse.Settled(plan)) break;
    }
    return plan.show == FramePlan::Show::Draw;
}

void Renderer::Prepare(Scene& scene) { parts_->world->Prepare(scene); }

void Renderer::WarmUp(Scene& scene, int w, int h) {
    Parts& p = *parts_;
    // Every panel recorded as if shown, to learn the texts they will ask for; none is made here.
    p.text->BeginFrame();
    p.text->BeginCollecting();
    p.painter->Begin(w, h);
    p.ui->DrawCanvases(scene, true);
    p.painter->Discard();
    p.text->MakeAhead(p.text->EndCollecting());
}

void Renderer::Settle(Scene& scene, int w, int h, const HostOverlay& overlay) {
    Draw(scene, overlay, w, h, FrameMode::Settled);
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

bool Renderer::showsAll() const { return parts_->showsAll; }

bool Renderer::madeAhead() const { return parts_->text->madeAhead(); }

}  // namespace eng::gl
