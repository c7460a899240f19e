#include "engine/gl/Renderer.h"

#include <algorithm>

#include "engine/gl/Gl.h"
#include "engine/gl/Meshes.h"
#include "engine/gl/Painter.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/Shader.h"
#include "engine/gl/TextCache.h"
#include "engine/gl/UiRenderer.h"

namespace eng::gl {

// Declared in the order they must be built; torn down in reverse.
struct Renderer::Parts {
    std::unique_ptr<Shader> shader;
    std::unique_ptr<MeshSet> meshes;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<SceneRenderer> world;
    std::unique_ptr<UiRenderer> ui;

    ~Parts() {
        ui.reset();
        world.reset();
        painter.reset();
        text.reset();
        textures.reset();
        meshes.reset();
        shader.reset();
    }
};

Renderer::Renderer() : parts_(std::make_unique<Parts>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(std::unique_ptr<TextRasteriser> text, ImageReader images) {
    std::unique_ptr<Renderer> r(new Renderer());
    Parts& p = *r->parts_;
    p.shader = Shader::Create();
    if (!p.shader) return nullptr;
    p.meshes = std::make_unique<MeshSet>();
    p.textures = std::make_unique<TextureCache>(std::move(images));
    p.text = std::make_unique<TextCache>(std::move(text));
    p.painter = std::make_unique<Painter>(*p.shader, *p.meshes, *p.text);
    p.world = std::make_unique<SceneRenderer>(*p.shader, *p.meshes, *p.textures);
    p.ui = std::make_unique<UiRenderer>(*p.painter, *p.textures);
    return r;
}

void Renderer::Draw(Scene& scene, const HostOverlay& overlay, int w, int h) {
    Parts& p = *parts_;
    p.world->Draw(scene, w, h);
    p.painter->Begin(w, h);
    if (SceneRenderer::FlashOn()) p.ui->DrawFlash(w, h);
    p.ui->DrawFloatingTexts(scene);
    p.ui->DrawCanvases(scene);
    p.ui->DrawOverlay(overlay, w, h);
}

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
