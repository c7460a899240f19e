#pragma once
// How tall a label's text is once wrapped to its rectangle's width. The host that draws text
// installs a measurer that wraps exactly as it draws; without one (headless) an estimate serves:
// Chinese characters one em wide, other characters about half, lines 1.27 em apart.
#include <functional>
#include <string>

namespace eng {

class Label;

class TextLayout {
public:
    // Pixel height of the text wrapped to maxWidth pixels at this pixel size; negative when the
    // host cannot tell (no font). A long text made a block at a time is not final until made.
    struct Measure {
        int pixels = -1;
        bool final = true;
    };
    using Measurer = std::function<Measure(const std::string& utf8, int pixelSize, bool bold, int maxWidth)>;
    static void SetMeasurer(Measurer measurer);  // empty: back to the estimate

    // In canvas units.
    struct Extent {
        float height = 0;
        bool final = true;  // false: ask again, the text is still growing
    };
    static Extent Height(const Label& label);
    static float Estimate(const std::string& utf8, float fontSize, float width);
};

}  // namespace eng
