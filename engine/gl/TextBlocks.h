#pragma once
// A long text made a block of lines at a time, so that its first screen shows at once and the rest
// follows. Lines are wrapped only as they are reached, and a block ends only between two lines of
// one paragraph (no blank line at its edges), so the blocks stacked look just like the text made
// whole. No GL here: the cache uploads what this makes.
#include <optional>
#include <string>
#include <vector>

#include "engine/gl/TextRasteriser.h"

namespace eng::gl {

// Greedy line breaking by code point, so Chinese (which has no spaces) wraps too; maxWidth 0 keeps
// the text's own lines.
std::string WrapText(TextRasteriser& rasteriser, const std::string& utf8, int pixelSize, bool bold, int maxWidth);

class TextBlocks {
public:
    TextBlocks(std::string utf8, int pixelSize, bool bold, int maxWidth);

    bool done() const { return wrapped_ && lines_.empty(); }
    // The next block of about `lines` lines (more when a paragraph gives no place to cut), drawn
    // by the rasteriser; nullopt for a block it draws nothing of.
    std::optional<RgbaImage> Next(TextRasteriser& rasteriser, int lines);

private:
    void WrapParagraph(TextRasteriser& rasteriser);

    std::string source_;
    int pixelSize_, maxWidth_;
    bool bold_;
    size_t next_ = 0;                 // where the text not yet wrapped starts
    bool wrapped_ = false;            // every paragraph, the last one too, is wrapped
    std::vector<std::string> lines_;  // wrapped, not yet made
};

}  // namespace eng::gl
