/*
 * Wraps UTF-8 text to a pixel width and hands it out as rendered images, one block of lines at a
 * time. Next wraps further paragraphs only while it lacks a place to cut, then takes the lines
 * before the cut off the waiting list and has the caller's rasteriser draw them. No rasteriser is
 * kept between calls, so one may begin a text and another go on with it.
 */
#include "engine/gl/TextBlocks.h"

#include <algorithm>
#include <utility>

#include "engine/ui/LineBreak.h"

namespace eng::gl {

namespace {

// Read from the high bits alone: 0xE4 >> 4 is 0xE, so 3 bytes. The bytes that follow are not
// checked.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray byte counts alone
}

}  // namespace

std::string WrapText(TextRasteriser& rasteriser, const std::string& utf8, int pixelSize, bool bold, int maxWidth) {
    if (maxWidth <= 0) return utf8;
    std::string out, line;
    for (size_t i = 0; i < utf8.size();) {
        // A sequence cut short by the end of the text counts only the bytes left, so i never
        // passes the end.
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string cp = utf8.substr(i, n);
        i += n;
        if (cp == "\n") {
            out += line + "\n";
            line.clear();
            continue;
        }
        const std::string candidate = line + cp;
        // An empty line takes any code point, even one wider than maxWidth, which then stands on a
        // line of its own.
        if (!line.empty() && rasteriser.Measure(candidate, pixelSize, bold) > maxWidth) {
            const size_t at = LineBreak::BreakBefore(line, cp);
            out += line.substr(0, at) + "\n";
            // The tail after the break moves down with cp: if "hello wor" overflows at "l" and the
            // break is at 6, "hello " goes out and "worl" starts the next line.
            const std::string carried = line.substr(at) + cp;
            line = carried == " " ? "" : carried;
        } else {
            line = candidate;
        }
    }
    return out + line;
}

TextBlocks::TextBlocks(std::string utf8, int pixelSize, bool bold, int maxWidth)
    : source_(std::move(utf8)), pixelSize_(pixelSize), maxWidth_(maxWidth), bold_(bold) {}

// One paragraph of the source (up to its line feed) becomes its wrapped lines.
void TextBlocks::WrapParagraph(TextRasteriser& rasteriser) {
    // Without a further line feed, find gives npos and min makes it the source's end, which marks
    // the last paragraph. A source ending in a line feed still gets one more, empty line.
    const size_t end = std::min(source_.find('\n', next_), source_.size());
    wrapped_ = end == source_.size();
    const std::string wrapped = WrapText(rasteriser, source_.substr(next_, end - next_), pixelSize_, bold_, maxWidth_);
    for (size_t from = 0;;) {
        const size_t to = wrapped.find('\n', from);
        lines_.push_back(wrapped.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    // After the last paragraph this lies one past the source's size, where substr would throw:
    // once wrapped_ is set, this must not run again.
    next_ = end + 1;
}

std::optional<RgbaImage> TextBlocks::Next(TextRasteriser& rasteriser, int lines) {
    const auto want = static_cast<size_t>(std::max(lines, 1));
    // A cut between two lines that both hold text, at or before `want`; else the first after it.
    auto cut = [&]() -> size_t {
        // With want 24 and 30 lines waiting, tries 24 down to 1, then 25 up to 29; 0 means no
        // place to cut.
        for (size_t c = std::min(want, lines_.size() - 1); c >= 1; --c)
            if (!lines_[c - 1].empty() && !lines_[c].empty()) return c;
        for (size_t c = want + 1; c < lines_.size(); ++c)
            if (!lines_[c - 1].empty() && !lines_[c].empty()) return c;
        return 0;
    };
    size_t at = 0;
    while (true) {
        // The size test comes first: cut() relies on lines_ not being empty.
        if (lines_.size() > want && (at = cut()) > 0) break;
        if (wrapped_) {
            at = lines_.size();
            break;
        }
        WrapParagraph(rasteriser);
    }
    std::string block;
    for (size_t i = 0; i < at; ++i) block += (i ? "\n" : "") + lines_[i];
    // The lines go before the drawing, so a block that draws nothing is not tried again and
    // repeated calls still reach done().
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return rasteriser.Render(block, pixelSize_, bold_);
}

}  // namespace eng::gl
