#pragma once
// What a host provides for text: a font that measures and draws lines. The shared drawing code
// wraps, caches and uploads; the host only turns one block of lines into pixels.
#include <memory>
#include <optional>
#include <string>

#include "engine/gl/Image.h"

namespace eng::gl {

class TextRasteriser {
public:
    virtual ~TextRasteriser() = default;
    // False when there is no usable font; labels are then drawn as faint boxes.
    virtual bool Available() const = 0;
    // Width in pixels of one line of text; a negative value when it cannot be measured.
    virtual int Measure(const std::string& utf8, int pixelSize, bool bold) = 0;
    // The lines ('\n' separated), left aligned, in white with coverage in alpha; empty when
    // nothing can be drawn (only spaces, no glyphs).
    virtual std::optional<RgbaImage> Render(const std::string& lines, int pixelSize, bool bold) = 0;
    // Another rasteriser drawing just the same, for one other thread to use alone; null where
    // text can be made on this thread only.
    virtual std::unique_ptr<TextRasteriser> Twin() { return nullptr; }
};

}  // namespace eng::gl
