// A long text made block by block: the blocks stacked are the text made whole, and the first block
// costs only its own lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gl/TextBlocks.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/TextLayout.h"

namespace {

using eng::gl::RgbaImage;

// Ten pixels a code point, four rows a line; each line's rows carry a mark of its text, so a line
// out of place or lost shows in the pixels. Counts what it measures and draws.
class FakeText : public eng::gl::TextRasteriser {
public:
    bool Available() const override { return true; }
    // Size and weight don't change the width, so where a line breaks depends on the code points
    // alone: a width of 440 holds 44 of them.
    int Measure(const std::string& utf8, int, bool) override {
        ++measures;
        return 10 * Count(utf8);
    }
    std::optional<RgbaImage> Render(const std::string& text, int, bool) override {
        std::vector<std::string> lines;
        // The loop leaves after the last piece, so a text that ends in a line feed yields an empty
        // line at the end: "a\n" gives "a" and "".
        for (size_t from = 0;;) {
            const size_t to = text.find('\n', from);
            lines.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (to == std::string::npos) break;
            from = to + 1;
        }
        rendered += static_cast<int>(lines.size());
        RgbaImage image;
        for (const auto& l : lines) image.width = std::max(image.width, 10 * Count(l));
        // Blank lines alone have no width, so such a text gives no image, though its lines are
        // already counted in `rendered`.
        if (image.width == 0) return std::nullopt;
        image.height = 4 * static_cast<int>(lines.size());
        image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            // Setting the low bit keeps the mark from being zero, which is what unpainted pixels
            // hold.
            const auto mark = static_cast<uint8_t>(std::hash<std::string>{}(lines[i]) | 1);
            for (int x = 0; x < 10 * Count(lines[i]); ++x)
                image.pixels[((i * 4 + 1) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3] = mark;
        }
        return image;
    }
    int measures = 0, rendered = 0;

private:
    static int Count(const std::string& s) {
        return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }
};

// The blocks as one picture: each below the one before, at the left.
RgbaImage Stack(const std::vector<RgbaImage>& blocks) {
    RgbaImage all;
    for (const auto& b : blocks) all.width = std::max(all.width, b.width);
    for (const auto& b : blocks) all.height += b.height;
    // Zeroes to the right of a narrower block match what Render leaves beside a shorter line, so
    // the two pictures can be compared byte for byte.
    all.pixels.assign(static_cast<size_t>(all.width) * static_cast<size_t>(all.height) * 4, 0);
    int top = 0;
    for (const auto& b : blocks) {
        for (int y = 0; y < b.height; ++y)
            std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.width * 4, b.width * 4,
                        all.pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * all.width) * 4);
        top += b.height;
    }
    return all;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(TextBlocks, StackedTheyAreTheTextMadeWhole) {
    const std::string paragraph = Repeat("隐私政策条款", 30) + " and some words to wrap between";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"paragraphs and blank lines", Repeat(paragraph + "\n\n", 40)},
        {"one endless paragraph", Repeat(paragraph, 60)},
        {"blank lines first, a line feed last", "\n\n" + Repeat(paragraph + "\n", 20)},
        {"short lines only", Repeat("第一条\n", 300)},
    };
    for (const auto& c : cases) {
        FakeText text;
        const RgbaImage whole = *text.Render(eng::gl::WrapText(text, c.text, 20, false, 440), 20, false);
        eng::gl::TextBlocks blocks(c.text, 20, false, 440);
        std::vector<RgbaImage> made;
        int steps = 0;
        // A step without an image doesn't end the loop, done() does; the limit of 10000 steps
        // stops the test from hanging if that never turns true.
        while (!blocks.done() && steps++ < 10000)
            if (auto b = blocks.Next(text, 12)) made.push_back(std::move(*b));
        // Were the text handed back in one block, the comparison below would hold without proving
        // anything about stacking.
        EXPECT_GT(made.size(), 3u) << c.what;
        const RgbaImage stacked = Stack(made);
        EXPECT_EQ(stacked.width, whole.width) << c.what;
        EXPECT_EQ(stacked.height, whole.height) << c.what;
        EXPECT_TRUE(stacked.pixels == whole.pixels) << c.what;
    }
}

TEST(TextBlocks, TheFirstBlockCostsOnlyItsOwnLines) {
    const std::string text =
        Repeat(Repeat("条款内容", 40) + "\n", 200);  // 800 lines, and the empty one after the last line feed
    FakeText whole;
    // A paragraph is 160 code points, so 44 + 44 + 44 + 28 make four lines; 200 paragraphs and the
    // empty last line make 801.
    const int allLines = whole.Render(eng::gl::WrapText(whole, text, 20, false, 440), 20, false)->height / 4;
    // A second rasteriser, because the counters add up over an object's life and `whole` already
    // holds the cost of the full text.
    FakeText first;
    eng::gl::TextBlocks blocks(text, 20, false, 440);
    ASSERT_TRUE(blocks.Next(first, 24));
    EXPECT_LE(first.rendered, 24);
    // 24 lines are six of the 200 paragraphs, or 3% of the text, and the limit is 5%: room for a
    // few extra measurements, none for wrapping everything first.
    EXPECT_LT(first.measures * 20, whole.measures) << "the first block wrapped far more than its paragraphs";
    EXPECT_EQ(allLines, 801);
    EXPECT_FALSE(blocks.done());
}

// Chinese typesetting: no line of the publisher texts, at any width, begins with closing
// punctuation or ends with opening punctuation; the headless estimate breaks the same way.
std::vector<std::string> Lines(const std::string& wrapped) {
    std::vector<std::string> lines;
    std::istringstream in(wrapped);
    // getline gives no empty piece after a final line feed, so "a\n" is one line here while
    // FakeText::Render counts two.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}
std::string FirstCodePoint(const std::string& s) {
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}
std::string LastCodePoint(const std::string& s) {
    // Needs a string that isn't empty, as size() - 1 would wrap round; the caller skips empty
    // lines first.
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return s.substr(i);
}

TEST(TextBlocks, LinesNeverStartWithClosingNorEndWithOpeningPunctuation) {
    FakeText font;
    // In the first case 30 holds three code points and 。 would open the second line, so 三 goes
    // down with it: 一二, then 三。四, then 五. An opening bracket that would end a line moves to the
    // next one instead.
    const struct {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"一二三。四五", 30, {"一二", "三。四", "五"}},
        {"一二三四。」五", 40, {"一二三", "四。」五"}},
        {"一二（三四", 30, {"一二", "（三四"}},
        {"一二三（四", 40, {"一二三", "（四"}},
        {"。。。。", 20, {"。。", "。。"}},  // nothing but punctuation: the width decides
        {"一二三四", 20, {"一二", "三四"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(eng::gl::WrapText(font, c.text, 10, false, c.width)), c.lines) << c.text;

    namespace fs = std::filesystem;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SKIMBALL_ASSETS_DIR) / "resources")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int width : {170, 230, 290, 410, 880}) {
            const std::vector<std::string> lines = Lines(eng::gl::WrapText(font, text, 10, false, width));
            for (size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].empty()) continue;
                ++checked;
                EXPECT_FALSE(eng::LineBreak::MayNotStartLine(FirstCodePoint(lines[i])))
                    << entry.path().filename() << " at " << width << ", line " << i << ": " << lines[i];
                EXPECT_FALSE(eng::LineBreak::MayNotEndLine(LastCodePoint(lines[i])))
                    << entry.path().filename() << " at " << width << ", line " << i << ": " << lines[i];
            }
        }
    }
    // Without a floor, a directory with no texts in it would pass, having checked nothing.
    EXPECT_GT(checked, 1000);
    // The estimate counts the lines the breaks make: "三。" goes down together.
    EXPECT_FLOAT_EQ(eng::TextLayout::Estimate("一二三。四五", 10, 30) / (10 * 1.27f), 3);
}

}  // namespace
