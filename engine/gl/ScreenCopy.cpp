#include "engine/gl/ScreenCopy.h"

#include <string>

#include "engine/Log.h"

namespace eng::gl {

ScreenCopy::~ScreenCopy() {
    if (texture_.id) glDeleteTextures(1, &texture_.id);
}

bool ScreenCopy::Capture(int width, int height) {
    if (broken_ || width <= 0 || height <= 0) return false;
    // Asking the driver for errors waits for everything drawn so far (a browser's GPU process,
    // a phone's GPU): only the first copy into a new texture asks; a copy that worked keeps working.
    const bool fresh = !texture_.id || texture_.width != width || texture_.height != height;
    if (fresh)
        for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {}
    if (fresh) {
        if (!texture_.id) glGenTextures(1, &texture_.id);
        glBindTexture(GL_TEXTURE_2D, texture_.id);
        // RGB: the screen may have no alpha to copy, and the copy is drawn opaque.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture_.width = width;
        texture_.height = height;
        texture_.opaque = true;
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_.id);
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    if (const GLenum error = fresh ? glGetError() : GL_NO_ERROR; error != GL_NO_ERROR) {
        // Drawing the world every frame still shows it; only the shortcut is gone.
        Log::Error("gl: the screen cannot be copied (error " + std::to_string(error) +
                   "); the world is drawn every frame");
        broken_ = true;
        glDeleteTextures(1, &texture_.id);
        texture_ = {};
        return false;
    }
    return true;
}

}  // namespace eng::gl
