#pragma once
// Text through the browser's own fonts: a 2D canvas measures and draws each block of lines in
// white, and the pixels come back as RGBA. A phone's system font covers Chinese, so the page
// ships no font file.
#include "engine/gl/TextRasteriser.h"

namespace eng::web {

class BrowserText : public gl::TextRasteriser {
public:
    bool Available() const override { return true; }
    int Measure(const std::string& utf8, int pixelSize, bool bold) override;
    std::optional<gl::RgbaImage> Render(const std::string& lines, int pixelSize, bool bold) override;
};

}  // namespace eng::web
