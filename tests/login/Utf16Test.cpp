/*
 * Converts text between UTF-8 and UTF-16 in both directions and checks that well-formed text
 * survives the round trip while ill-formed input turns into U+FFFD marks.
 */
#include "core/Utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, RoundTripsWellFormedText) {
    const std::string cases[] = {"", "abc", "贴地飞球", "玩家 A-1！", "\xF0\x9F\x98\x80 emoji", "\xEF\xBF\xBF"};
    for (const auto& text : cases) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16("\xEF\xBF\xBF"), std::u16string(1, 0xFFFF));
}

TEST(Utf16, IllFormedUtf8BecomesReplacementCharacters) {
    const std::u16string R(1, 0xFFFD);
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"\xFF", R},
        {"a\xC3", u"a" + R},  // cut off at the end
        {"\xE4\xB8", R},      // one mark for the whole truncated sequence
        {"\xE4\xB8"
         "a",
         R + u"a"},                           // the breaking byte is kept
        {"\xC0\xAF", R + R},                  // overlong
        {"\xED\xA0\x80", R + R + R},          // an encoded surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // past U+10FFFF
        {"\x80\xBF"
         "b",
         R + R + u"b"},  // stray continuation bytes
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xDC00, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    // The first unit is followed by another high surrogate, so it stands alone and is replaced.
    // The second pairs with 0xDFFF to make U+10FFFF.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDBFF, 0xDBFF, 0xDFFF}), "\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}
