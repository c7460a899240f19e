#include "engine/sdl/SdlHost.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/AudioPlayer.h"
#include "engine/sdl/EventPump.h"
#include "engine/sdl/Gl.h"
#include "engine/sdl/Meshes.h"
#include "engine/sdl/Painter.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/Shader.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Canvas.h"

namespace eng::sdl {

// Declared in the order they must be built; torn down in reverse, the context last.
struct SdlHost::Parts {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Shader> shader;
    std::unique_ptr<MeshSet> meshes;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextRenderer> text;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SceneRenderer> world;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<EventPump> events;
    std::unique_ptr<AudioPlayer> audio;

    ~Parts() {
        audio.reset();
        events.reset();
        ui.reset();
        world.reset();
        painter.reset();
        text.reset();
        textures.reset();
        meshes.reset();
        shader.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::unique_ptr<SdlHost> SdlHost::Create(const HostOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window: SDL video does not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlHost> host(new SdlHost());
    host->parts_ = std::make_unique<Parts>();
    Parts& p = *host->parts_;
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
    host->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const auto* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    host->renderer_ = gl ? gl : "";
    Log::Debug("window: " + host->driver_ + " video, GL renderer " + host->renderer_);

    p.shader = Shader::Create();
    if (!p.shader) return nullptr;
    p.meshes = std::make_unique<MeshSet>();
    p.textures = std::make_unique<TextureCache>();
    p.text = std::make_unique<TextRenderer>(options.fontFile);
    p.painter = std::make_unique<Painter>(*p.shader, *p.meshes, *p.text);
    p.world = std::make_unique<SceneRenderer>(*p.shader, *p.meshes, *p.textures);
    p.ui = std::make_unique<UiRenderer>(*p.painter, *p.textures);
    p.events = std::make_unique<EventPump>(p.window);
    p.events->UpdateScreenSize();
    if (options.audio) p.audio = std::make_unique<AudioPlayer>(Resources::Root() / "sounds" / "music.wav");
    SDL_StopTextInput();
    return host;
}

SdlHost::~SdlHost() = default;

bool SdlHost::PumpEvents(Scene& scene, const HostOverlay& overlay) {
    return parts_->events->Pump(scene, overlay);
}

void SdlHost::UpdateAudio(Scene& scene) {
    if (parts_->audio) parts_->audio->Update(scene);
}

void SdlHost::Draw(Scene& scene, const HostOverlay& overlay) {
    Parts& p = *parts_;
    const int w = Screen::width(), h = Screen::height();
    p.world->Draw(scene, w, h);
    p.painter->Begin(w, h);
    if (SceneRenderer::FlashOn()) p.ui->DrawFlash(w, h);
    p.ui->DrawFloatingTexts(scene);
    p.ui->DrawCanvases(scene);
    p.ui->DrawOverlay(overlay, w, h);
}

RgbaImage SdlHost::ReadPixels() const {
    RgbaImage image;
    image.width = Screen::width();
    image.height = Screen::height();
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

void SdlHost::Present() { SDL_GL_SwapWindow(parts_->window); }

void SdlHost::Finish() { glFinish(); }

bool SdlHost::fontAvailable() const { return parts_->text->Available(); }

}  // namespace eng::sdl
