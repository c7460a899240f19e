#pragma once
// Textures by name from <assets>/textures/<name>.png, loaded on first use. A name that cannot be
// loaded is logged once and then drawn as plain colour.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/sdl/Gl.h"
#include "engine/sdl/Png.h"

namespace eng::sdl {

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
};

// Uploads RGBA pixels; rows top first.
Texture UploadTexture(const RgbaImage& image, bool repeat);

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for an empty name or one that failed to load.
    GLuint Get(const std::string& name);

private:
    std::unordered_map<std::string, Texture> textures_;
};

}  // namespace eng::sdl
