#pragma once
// Texts made ahead on a worker thread with a rasteriser of its own (the host's twin: a font face
// per thread).
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/gl/TextAhead.h"

namespace eng::gl {

class TextWorker : public TextAhead {
public:
    // Starts making the texts in this order with the twin, which then belongs to the worker.
    TextWorker(std::unique_ptr<TextRasteriser> twin, std::vector<TextKey> keys, Maker make);
    // Stops after the text under way and waits for it.
    ~TextWorker() override;
    TextWorker(const TextWorker&) = delete;
    TextWorker& operator=(const TextWorker&) = delete;

    std::optional<MadeText> Take(const TextKey& key) override;
    bool done() const override;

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
