#include "engine/sdl/SdlHost.h"

#include <SDL.h>

#include <future>

#include "engine/Clipboard.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/gl/Gl.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/TextWorker.h"
#include "engine/sdl/AudioPlayer.h"
#include "engine/sdl/ControllerRumble.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/FontLocator.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/TtfRasteriser.h"
#include "engine/ui/Canvas.h"

namespace eng::sdl {

// Declared in the order they must be built; torn down in reverse, the context last.
struct SdlHost::Parts {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    gl::ScreenCovering covering;  // before the renderer, which draws with it
    std::unique_ptr<gl::Renderer> renderer;
    std::unique_ptr<EventPump> events;
    std::unique_ptr<AudioPlayer> audio;
    bool vibration = false;  // the controllers' rumble installed

    ~Parts() {
#ifndef __ANDROID__
        Handheld::Install(nullptr);  // its controllers close before SDL goes
#endif
        Clipboard::Install(nullptr);
        audio.reset();
        events.reset();
        renderer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};
namespace {

constexpr const char* kIconTexture = "skin_icon0";

bool SetIcon(SDL_Window* window, const std::filesystem::path& file) {
    auto image = ReadPng(file);
    if (!image || image->width <= 0 || image->height <= 0) {
        Log::Error("window: no icon in " + file.string());
        return false;
    }
    // The surface borrows the pixels of image rather than copying them, so image must outlive it.
    // The fourth number is the row pitch in bytes: a 64 pixel wide icon has rows of 64 * 4 = 256.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.data(), image->width, image->height, 32,
                                                           image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(const HostOptions& options) {
    // Finding the font reads the whole font configuration; it needs nothing the window needs.
    std::shared_future<std::optional<std::string>> systemFont;
    if (options.fontFile.empty()) systemFont = std::async(std::launch::async, FindChineseFont).share();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: SDL video does not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost());
    host->parts_ = std::make_unique<Parts>();
    Parts& p = *host->parts_;
    Clipboard::Install(std::make_unique<SdlClipboard>());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    p.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p.window) {
        Log::Error(std::string("window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    p.context = SDL_GL_CreateContext(p.window);
    if (!p.context) {
        Log::Error(std::string("window: no OpenGL ES 2.0 context: ") + SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#ifndef __ANDROID__
    Input::SetKeyboardPresent(true);  // a phone's keyboard shows itself by its first key
#endif
    host->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    host->renderer_ = gl ? gl : "";
    Log::Debug("window: " + host->driver_ + " video, GL renderer " + host->renderer_);

    host->icon_ = SetIcon(p.window, Resources::Root() / "textures" / (std::string(kIconTexture) + ".png"));
    // A software rasteriser shades the pixels a nearer wall hides nearly as dearly as those it
    // shows; a GPU rejects them by depth first.
    gl::DrawOptions draw = options.draw;
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
        if (host->renderer_.find(software) != std::string::npos) draw.covering = &p.covering;
    draw.textsAhead = [](std::unique_ptr<gl::TextRasteriser> twin, std::vector<gl::TextKey> keys,
                         gl::TextAhead::Maker make) -> std::unique_ptr<gl::TextAhead> {
        return std::make_unique<gl::TextWorker>(std::move(twin), std::move(keys), std::move(make));
    };
    p.renderer = gl::Renderer::Create(std::make_unique<TtfRasteriser>(options.fontFile, systemFont), ReadPng, draw);
    if (!p.renderer) return nullptr;
    p.events = std::make_unique<EventPump>(p.window);
    p.events->UpdateScreenSize();
    if (options.audio) p.audio = std::make_unique<AudioPlayer>(Resources::Root() / "sounds" / "music.wav");
    SDL_StopTextInput();
    return host;
}

SdlHost::~SdlHost() = default;

// Called by both PumpEvents and WarmUp; the flag lets only the first call install the rumble, so
// the devices are not probed again each frame.
void SdlHost::LookForControllers() {
#ifndef __ANDROID__
    // The phone vibrates through its activity (installed at start-up); a desktop has controllers,
    // looked for once the first frame is on screen (a few milliseconds of device probing).
    if (!parts_->vibration) Handheld::Install(std::make_unique<ControllerRumble>());
#endif
    parts_->vibration = true;
}

bool SdlHost::PumpEvents(Scene& scene, const HostOverlay& overlay) { return parts_->events->Pump(scene, overlay); }

void SdlHost::UpdateAudio(Scene& scene) {
    if (parts_->audio) parts_->audio->Update(scene);
}

bool SdlHost::Draw(Scene& scene, const HostOverlay& overlay, FrameMode mode) {
    // A window the system uncovered, resized or restored may have lost what it showed.
    if (parts_->events->TakeRedraw()) parts_->renderer->Invalidate();
    return parts_->renderer->Draw(scene, overlay, Screen::width(), Screen::height(), mode);
}

void SdlHost::Prepare(Scene& scene) {
    parts_->renderer->Prepare(scene);
    parts_->events->Opened();
}

void SdlHost::WarmUp(Scene& scene) { parts_->renderer->WarmUp(scene, Screen::width(), Screen::height()); }

void SdlHost::Settle(Scene& scene, const HostOverlay& overlay) {
    LookForControllers();
    if (parts_->audio) parts_->audio->Prepare(scene);
    parts_->renderer->Settle(scene, Screen::width(), Screen::height(), overlay);
}

RgbaImage SdlHost::ReadPixels() const { return parts_->renderer->ReadPixels(Screen::width(), Screen::height()); }

// The back buffer's contents are undefined after a swap, so a screenshot has to be read before
// this call.
void SdlHost::Present() { SDL_GL_SwapWindow(parts_->window); }

void SdlHost::Finish() { glFinish(); }

bool SdlHost::fontAvailable() const { return parts_->renderer->fontAvailable(); }

}  // namespace eng::sdl
