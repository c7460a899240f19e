/*
 * Makes a fixed list of texts in order on one background thread and gives each out at most once.
 * Run picks a key under the mutex, makes its text unlocked and stores it; Take moves a stored text
 * out, or marks the key as taken so that the caller makes it instead.
 */
#include "engine/gl/TextWorker.h"

#include <utility>

namespace eng::gl {

TextWorker::TextWorker(std::unique_ptr<TextRasteriser> twin, std::vector<TextKey> keys, Maker make)
    : twin_(std::move(twin)), keys_(std::move(keys)), make_(std::move(make)) {
    if (twin_ && !keys_.empty()) worker_ = std::thread([this] { Run(); });
}

TextWorker::~TextWorker() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

void TextWorker::Run() {
    while (!stop_) {
        TextKey key;
        {
            const std::lock_guard lock(mutex_);
            // A text asked for by the caller first, or given twice, is not made again.
            while (next_ < keys_.size() && (taken_.contains(keys_[next_]) || made_.contains(keys_[next_]))) ++next_;
            if (next_ == keys_.size()) return;
            key = keys_[next_++];
            making_ = true;
        }
        // Made without the lock, so Take does not wait while a text is being drawn.
        MadeText text = make_(*twin_, key);
        const std::lock_guard lock(mutex_);
        making_ = false;
        // One the caller asked for meanwhile was made by the caller.
        if (!taken_.contains(key)) made_.emplace(std::move(key), std::move(text));
    }
}

std::optional<MadeText> TextWorker::Take(const TextKey& key) {
    const std::lock_guard lock(mutex_);
    if (auto it = made_.find(key); it != made_.end()) {
        MadeText text = std::move(it->second);
        made_.erase(it);
        taken_.insert(key);
        return text;
    }
    taken_.insert(key);
    return std::nullopt;
}

bool TextWorker::done() const {
    const std::lock_guard lock(mutex_);
    // next_ reaches the end when the last key is picked, not when its text is finished; making_
    // covers that gap.
    return !worker_.joinable() || (next_ == keys_.size() && !making_);
}

}  // namespace eng::gl
