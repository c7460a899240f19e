#pragma once
// Texts made ahead of their first showing, while the player reads the first picture: the panels'
// texts are ready before a panel asks for them, and the drawing thread only uploads them. The host
// that has threads makes them on one (TextWorker); elsewhere nothing is made ahead.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gl/TextBlocks.h"
#include "engine/gl/TextRasteriser.h"

namespace eng::gl {

// A text as the cache keeps it: the text, pixel size, bold, wrap width (0: none).
using TextKey = std::tuple<std::string, int, bool, int>;

// A text's pixels, a block of lines each, top to bottom; with what a long text has still to make.
struct MadeText {
    std::vector<RgbaImage> blocks;
    std::unique_ptr<TextBlocks> rest;
};

class TextAhead {
public:
    // How a text is made, with whichever rasteriser the maker is handed.
    using Maker = std::function<MadeText(TextRasteriser&, const TextKey&)>;
    virtual ~TextAhead() = default;
    // The text if it was made ahead (it is handed over once); nullopt otherwise, and it is then
    // left to the caller.
    virtual std::optional<MadeText> Take(const TextKey& key) = 0;
    // Every text was made or left to the caller.
    virtual bool done() const = 0;
};

// Starts making these texts in this order with the twin (another rasteriser, for it alone).
using TextAheadStarter = std::unique_ptr<TextAhead> (*)(std::unique_ptr<TextRasteriser> twin, std::vector<TextKey> keys,
                                                        TextAhead::Maker make);

}  // namespace eng::gl
