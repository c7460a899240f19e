#pragma once
// Textures by name from <assets>/textures/<name>.png, loaded on first use through the host's
// image reader. A name that cannot be loaded is logged once and then drawn as plain colour.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/gl/Gl.h"
#include "engine/gl/Image.h"

namespace eng::gl {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully opaque: drawn at full alpha it needs no blending
};

// Uploads RGBA pixels; rows top first.
Texture UploadTexture(const RgbaImage& image, bool repeat);

// Reads an image file; empty (logged by the reader) when it cannot.
using ImageReader = std::function<std::optional<RgbaImage>(const std::filesystem::path&)>;

class TextureCache {
public:
    explicit TextureCache(ImageReader reader) : reader_(std::move(reader)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Id 0 for an empty name or one that failed to load.
    const Texture& Get(const std::string& name);

private:
    ImageReader reader_;
    std::unordered_map<std::string, Texture> textures_;
    Texture none_{};
};

}  // namespace eng::gl
