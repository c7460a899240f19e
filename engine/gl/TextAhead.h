#pragma once
// Texts made ahead of their first showing, on a worker thread with a rasteriser of its own (the
// host's twin: a font face per thread), while the player reads the first picture: the panels'
// texts are ready before a panel asks for them, and the main thread only uploads them.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
    using Maker = std::function<MadeText(TextRasteriser&, const TextKey&)>;
    // Starts making the texts in this order with the twin, which then belongs to the worker.
    TextAhead(std::unique_ptr<TextRasteriser> twin, std::vector<TextKey> keys, Maker make);
    // Stops after the text under way and waits for it.
    ~TextAhead();
    TextAhead(const TextAhead&) = delete;
    TextAhead& operator=(const TextAhead&) = delete;

    // The text if the worker made it (it is handed over once); nullopt otherwise, and the worker
    // then leaves it to the caller.
    std::optional<MadeText> Take(const TextKey& key);
    // Every text was made or left to the caller.
    bool done() const;

private:
    void Run();

    std::unique_ptr<TextRasteriser> twin_;
    const std::vector<TextKey> keys_;
    const Maker make_;
    mutable std::mutex mutex_;
    std::map<TextKey, MadeText> made_;
    std::set<TextKey> taken_;  // asked for before the worker reached them
    size_t next_ = 0;          // the next key the worker makes
    bool making_ = false;      // the worker is making one
    std::atomic<bool> stop_{false};
    std::thread worker_;  // last: stopped and joined before the rest goes
};

}  // namespace eng::gl
