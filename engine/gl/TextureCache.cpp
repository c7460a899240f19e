/*
 * Uploads RGBA images as GL textures and keeps the named ones. TextureCache::Get stores failures
 * as well, with id 0, so a bad name is read and logged once.
 */
#include "engine/gl/TextureCache.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace eng::gl {

// The new texture is left bound to GL_TEXTURE_2D, and the unpack alignment stays at 1.
Texture UploadTexture(const RgbaImage& image, bool repeat) {
    Texture t{0, image.width, image.height, true};
    // Looks at each pixel's fourth byte and stops at the first that is not 255.
    for (size_t i = 3; i < image.pixels.size() && t.opaque; i += 4) t.opaque = image.pixels[i] == 255;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES 2 repeats only power-of-two textures.
    const bool pot = (image.width & (image.width - 1)) == 0 && (image.height & (image.height - 1)) == 0;
    // The power-of-two test gives 256 & 255 = 0, but 300 & 299 = 296, so a 300 pixel side clamps
    // even when repeat is asked for.
    const GLint wrap = repeat && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

const Texture& TextureCache::Get(const std::string& name) {
    if (name.empty()) return none_;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    Texture t;
    // Names come from scene data; keep them inside the textures folder.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        Log::Error("texture: refusing the name \"" + name + "\"");
    } else if (auto image = reader_ ? reader_(Resources::Root() / "textures" / (name + ".png")) : std::nullopt) {
        t = UploadTexture(*image, true);
    } else {
        Log::Error("texture: \"" + name + "\" not found, drawn as plain colour");
    }
    // References into an unordered_map survive later insertions, so callers may hold on to this
    // one.
    return textures_.emplace(name, t).first->second;
}

}  // namespace eng::gl
