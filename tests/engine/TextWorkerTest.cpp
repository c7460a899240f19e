// Texts made ahead on a worker thread: each is handed over once, as the caller would have made
// it; one the caller asks for first is left to the caller; going away with work left stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/gl/TextWorker.h"

namespace {

using eng::gl::MadeText;
using eng::gl::RgbaImage;
using eng::gl::TextKey;
using eng::gl::TextWorker;

// One pixel row a text, its bytes the pixels' alpha; it can hold the worker inside one text.
class FakeText : public eng::gl::TextRasteriser {
public:
    struct Shared {
        std::atomic<bool> hold{false};     // Render of `held` waits while set
        std::atomic<bool> holding{false};  // the worker is inside Render of `held`
        std::string held;
        std::atomic<int> renders{0};
        std::mutex mutex;
        std::set<std::string> made;
    };
    explicit FakeText(std::shared_ptr<Shared> shared = std::make_shared<Shared>()) : shared_(std::move(shared)) {}
    bool Available() const override { return true; }
    int Measure(const std::string& utf8, int, bool) override { return static_cast<int>(utf8.size()); }
    std::optional<RgbaImage> Render(const std::string& text, int size, bool) override {
        if (text == shared_->held) {
            shared_->holding = true;
            while (shared_->hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++shared_->renders;
        {
            const std::lock_guard lock(shared_->mutex);
            shared_->made.insert(text);
        }
        RgbaImage image;
        image.width = static_cast<int>(text.size());
        image.height = size;
        for (char c : text) image.pixels.insert(image.pixels.end(), {255, 255, 255, static_cast<uint8_t>(c)});
        image.pixels.resize(image.pixels.size() * static_cast<size_t>(size));
        return image;
    }
    std::shared_ptr<Shared> shared_;
};

MadeText Make(eng::gl::TextRasteriser& r, const TextKey& key) {
    MadeText made;
    if (auto image = r.Render(std::get<0>(key), std::get<1>(key), std::get<2>(key)))
        made.blocks.push_back(std::move(*image));
    return made;
}

// Waits for the worker to get there, however busy the machine.
template <typename Done>
void WaitFor(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done());
}

const std::vector<TextKey> kKeys{
    {"开始", 30, true, 0}, {"每局", 12, false, 0}, {"贴地飞球", 45, true, 200}, {"开始", 30, false, 0}};

TEST(TextWorker, EachTextIsHandedOverOnceAsTheCallerWouldMakeIt) {
    auto twin = std::make_unique<FakeText>();
    const auto shared = twin->shared_;
    TextWorker ahead(std::move(twin), kKeys, Make);
    WaitFor([&] { return ahead.done(); });
    FakeText here;
    for (const TextKey& key : kKeys) {
        SCOPED_TRACE(std::get<0>(key));
        const auto made = ahead.Take(key);
        ASSERT_TRUE(made);
        const MadeText expected = Make(here, key);
        ASSERT_EQ(made->blocks.size(), 1u);
        EXPECT_EQ(made->blocks[0].pixels, expected.blocks[0].pixels);
        EXPECT_FALSE(ahead.Take(key)) << "handed over twice";
    }
    EXPECT_EQ(shared->renders, static_cast<int>(kKeys.size()));
}

TEST(TextWorker, ATextAskedForFirstIsLeftToTheCaller) {
    auto twin = std::make_unique<FakeText>();
    const auto shared = twin->shared_;
    shared->held = std::get<0>(kKeys[1]);
    shared->hold = true;
    TextWorker ahead(std::move(twin), kKeys, Make);
    WaitFor([&] { return shared->holding.load(); });
    // One under way and one not reached yet: the caller makes both itself.
    EXPECT_FALSE(ahead.Take(kKeys[1]));
    EXPECT_FALSE(ahead.Take(kKeys[2]));
    shared->hold = false;
    WaitFor([&] { return ahead.done(); });
    EXPECT_FALSE(ahead.Take(kKeys[1])) << "made for nobody";
    EXPECT_FALSE(ahead.Take(kKeys[2]));
    EXPECT_TRUE(ahead.Take(kKeys[0]));
    EXPECT_TRUE(ahead.Take(kKeys[3]));
    const std::lock_guard lock(shared->mutex);
    EXPECT_FALSE(shared->made.contains(std::get<0>(kKeys[2]))) << "the worker made one left to the caller";
}

TEST(TextWorker, GoingAwayWithWorkLeftStopsAndNothingIsLeaked) {
    std::vector<TextKey> many;
    for (int i = 0; i < 2000; ++i) many.emplace_back("text " + std::to_string(i), 20, false, 0);
    auto twin = std::make_unique<FakeText>();
    const auto shared = twin->shared_;
    shared->held = "text 0";
    shared->hold = true;
    auto ahead = std::make_unique<TextWorker>(std::move(twin), many, Make);
    WaitFor([&] { return shared->holding.load(); });
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        shared->hold = false;
    });
    ahead.reset();  // waits for the text under way only
    release.join();
    EXPECT_GE(shared->renders, 1);
}

TEST(TextWorker, WithoutATwinNothingIsMadeAndAllIsLeftToTheCaller) {
    TextWorker ahead(nullptr, kKeys, Make);
    EXPECT_TRUE(ahead.done());
    EXPECT_FALSE(ahead.Take(kKeys[0]));
}

}  // namespace
