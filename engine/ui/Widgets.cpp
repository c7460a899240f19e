/*
 * Edits the text of input fields and places the cells of a grid. Type and Backspace work out the
 * new text by whole code points and hand it to SetText, which stores it and notifies, so listeners
 * hear one change per call. Arrange runs from LateUpdate and places the active children that have
 * a rectangle.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Length in bytes of the UTF-8 sequence starting with this byte (1 for stray bytes).
size_t SeqLen(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += SeqLen(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}
}  // namespace

void InputField::SetText(const std::string& text) {
    // Also ends the recursion when a listener sets the same text again.
    if (text == text_) return;
    text_ = text;
    onValueChanged.Invoke(text_);
}

void InputField::Type(const std::string& utf8) {
    std::string next = text_;
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = std::min(SeqLen(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        // Checked before each code point: with a limit of 5, typing "efg" after "abcd" gives
        // "abcde". SetText itself applies no limit.
        if (characterLimit > 0 && CodePoints(next) >= static_cast<size_t>(characterLimit)) break;
        next.append(utf8, i, len);
        i += len;
    }
    SetText(next);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a three-byte character goes whole.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void GridLayoutGroup::Arrange() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const float width = rect->CanvasRect().width;  // sizeDelta alone is not the width of a stretched rect
    int columns = fixedColumns;
    if (columns <= 0) {
        // The last column needs no spacing after it, hence one added to the width: 430 wide, cells
        // of 100 and spacing 10 give 440 / 110 = 4.
        columns = static_cast<int>((width - paddingLeft + spacing.x) / (cellSize.x + spacing.x));
        columns = std::max(columns, 1);
    }
    int index = 0;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* r = child->GetComponent<RectTransform>();
        if (!r) continue;
        const int col = index % columns, row = index / columns;
        // Anchored and pivoted at the top left, so positions count from that corner and rows go
        // down as negative y.
        r->anchorMin = r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->sizeDelta = cellSize;
        r->anchoredPosition = {paddingLeft + col * (cellSize.x + spacing.x),
                               -(paddingTop + row * (cellSize.y + spacing.y))};
        ++index;
    }
    if (RectTransform* fit = fitHeight.get()) {
        // Rounds up: 5 cells in 4 columns make 2 rows. With none shown the height is fitExtra
        // alone, without the padding.
        const int rows = (index + columns - 1) / columns;
        const float height = rows > 0 ? paddingTop + rows * cellSize.y + (rows - 1) * spacing.y : 0;
        fit->sizeDelta.y = height + fitExtra;
    }
}

}  // namespace eng
