/*
 * Finds how tall a label's text stands, in canvas units, once wrapped to its rectangle. Height
 * asks the installed measurer first, going to pixels and back by the canvas scale, and falls back
 * to Estimate when there is none or it gives no usable answer. Estimate walks the UTF-8 by code
 * point and counts lines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
// Built on the first call, so a static initialiser elsewhere can already install a measurer.
TextLayout::Measurer& Installed() {
    static TextLayout::Measurer measurer;
    return measurer;
}
}  // namespace

void TextLayout::SetMeasurer(Measurer measurer) { Installed() = std::move(measurer); }

float TextLayout::Estimate(const std::string& utf8, float fontSize, float width) {
    // Written as a negation so that NaN gives 0 too.
    if (!(fontSize > 0)) return 0;
    int lines = 1;
    auto widthOf = [fontSize](std::string_view text) {
        float w = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) w += (c >= 0xE0 ? 1.0f : 0.55f) * fontSize;
        return w;
    };
    std::string line;
    float x = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Cut to the bytes left, so a sequence broken off at the end is not read past the string.
        const size_t len = std::min<size_t>(lead >= 0xF0   ? 4
                                            : lead >= 0xE0 ? 3
                                            : lead >= 0xC0 ? 2
                                                           : 1,
                                            utf8.size() - i);
        const std::string_view cp(utf8.data() + i, len);
        i += len;
        if (lead == '\n') {
            ++lines;
            line.clear();
            x = 0;
            continue;
        }
        const float w = widthOf(cp);
        // With x at 0 there is no break: a code point wider than the whole width still gets its
        // line.
        if (x > 0 && x + w > width) {
            // The same breaks as the hosts' wrapping: punctuation keeps to its side of a break.
            ++lines;
            // The tail of the line from the break moves down with cp, so x restarts at the tail's
            // width, not at 0.
            line = line.substr(LineBreak::BreakBefore(line, cp));
            x = widthOf(line);
        }
        line += cp;
        x += w;
    }
    return static_cast<float>(lines) * fontSize * 1.27f;
}

TextLayout::Extent TextLayout::Height(const Label& label) {
    const auto* rect = label.gameObject().GetComponent<RectTransform>();
    const float width = rect ? rect->CanvasRect().width : 0;
    if (const Measurer& measure = Installed()) {
        // The very sizes the host draws the label at, so the answer is what the player sees.
        const Canvas* canvas = rect ? rect->canvas() : nullptr;
        const float s = canvas ? canvas->scaleFactor() : 1;
        // At scale 1.5 a size of 25 rounds to 38 pixels and a width of 101 is cut to 151.
        const Measure m = measure(label.text, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * s)),
                                  label.bold, static_cast<int>(width * s));
        // The scale is divided out again: 90 pixels at 1.5 are 60 units.
        if (m.pixels >= 0 && s > 0) return {static_cast<float>(m.pixels) / s, m.final};
    }
    return {Estimate(label.text, static_cast<float>(label.fontSize), width), true};
}

}  // namespace eng
