#pragma once
// Where a wrapped line of Chinese text may end. A line never begins with closing punctuation
// (。，、；：？！）」』】》 and the like) nor ends with opening punctuation (（「『【《); where the
// width would break there, the characters before the break go down to the next line with it.
#include <string>
#include <string_view>

namespace eng {

class LineBreak {
public:
    static bool MayNotStartLine(std::string_view codePoint);
    static bool MayNotEndLine(std::string_view codePoint);
    // `line` is full and `next` (one code point) does not fit on it: the byte offset in `line`
    // where the next line starts (line.size() when all of it stays). At least the first code
    // point stays, so wrapping always moves on.
    static size_t BreakBefore(const std::string& line, std::string_view next);
};

}  // namespace eng
