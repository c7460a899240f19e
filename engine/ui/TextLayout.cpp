/*
 * Measures wrapped text through the installed measurer, or by a rough count of character widths
 * when there is none or it cannot tell. Height() converts canvas units to pixels for the measurer
 * and its answer back again.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace eng {

namespace {
TextLayout::Measurer& Installed() {
    static TextLayout::Measurer measurer;
    return measurer;
}
}  // namespace

void TextLayout::SetMeasurer(Measurer measurer) { Installed() = std::move(measurer); }

float TextLayout::Estimate(const std::string& utf8, float fontSize, float width) {
    if (!(fontSize > 0)) return 0;
    int lines = 1;
    float x = 0;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        i += len;
        if (lead == '\n') {
            ++lines;
            x = 0;
            continue;
        }
        const float w = (len >= 3 ? 1.0f : 0.55f) * fontSize;
        // A character wider than the whole line still stays on it, so no empty line is added
        // before it.
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w;
    }
    // Ten three-byte characters at size 20 in a width of 100 fit five to a line: 2 * 20 * 1.27 =
    // 50.8.
    return static_cast<float>(lines) * fontSize * 1.27f;
}

TextLayout::Extent TextLayout::Height(const Label& label) {
    const auto* rect = label.gameObject().GetComponent<RectTransform>();
    const float width = rect ? rect->CanvasRect().width : 0;
    if (const Measurer& measure = Installed()) {
        // The very sizes the host draws the label at, so the answer is what the player sees.
        const Canvas* canvas = rect ? rect->canvas() : nullptr;
        const float s = canvas ? canvas->scaleFactor() : 1;
        const Measure m = measure(label.text, static_cast<int>(std::lround(static_cast<float>(label.fontSize) * s)),
                                  label.bold, static_cast<int>(width * s));
        // A negative height falls through to the estimate, which counts as final.
        if (m.pixels >= 0 && s > 0) return {static_cast<float>(m.pixels) / s, m.final};
    }
    return {Estimate(label.text, static_cast<float>(label.fontSize), width), true};
}

}  // namespace eng
