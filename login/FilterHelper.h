#pragma once
// Masks listed words in a text, also when separators (spaces, punctuation, symbols, other scripts)
// stand between their letters. Typical use, once per change of the name field:
//   FilterHelper filter(path);
//   filter.SourctText(text);
//   std::u16string masked = filter.Filter(u'*');
// Only the first letter of a word is looked up through the normalised text (ToDBC); the rest is
// compared with the text as typed, so "Abc" is caught by "abc" and "ABC" is not. That quirk is the
// game's, kept on purpose, as are the others of the first filter: at each start the words of its
// bucket are tried in sorted order, a word cut off by the end of the text still matches, and after
// a match the next word of the bucket is tried from the last masked letter.
//
// Filter throws eng::ResourceError when the word list cannot be used (missing, unreadable, over
// kMaxListBytes, not text), and std::out_of_range when it meets U+FFFF (no slot for it) as a
// starting letter in the text or at the start of a list line, or when one object is asked to
// filter twice; callers guard it. Each refused list is logged once as an error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "login/WordGroup.h"

class FilterHelper {
public:
    // Cached: share the table of an unchanged list between objects; whether the file changed is
    // looked at no more than once a second (real time). EveryCall: read and build at every Filter.
    enum class DictionaryLoad { Cached, EveryCall };

    // A word list is a few thousand short lines; anything near this is not one.
    static constexpr std::size_t kMaxListBytes = 4u << 20;
    // Longer lines are dropped (logged): no name field holds them.
    static constexpr std::size_t kMaxWordLength = 100;
    static constexpr double kRecheckSeconds = 1.0;

    FilterHelper();
    explicit FilterHelper(std::string dictionaryPath, DictionaryLoad load = DictionaryLoad::Cached);

    const std::string& DictionaryPath() const { return dictionaryPath; }
    void DictionaryPath(std::string path) { dictionaryPath = std::move(path); }
    const std::u16string& SourctText() const { return sourctText; }
    void SourctText(std::u16string text) { sourctText = std::move(text); }
    // Every masked piece, in the order found; it only grows.
    const std::vector<std::u16string>& IllegalWords() const { return illegalWords; }

    // Full-width forms and the ideographic space to ASCII, then lower case; length unchanged.
    static std::u16string ToDBC(std::u16string_view input);
    static char16_t ToDBC(char16_t c) {
        if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
        // Chinese, most of a text, is left as it is: one test for all of U+3001..U+FF00.
        if (c > 0x3000 && c < 0xFF01) return c;
        if (c == 0x3000) return u' ';
        if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0);
        return LowerCase(c);
    }
    static bool isCHS(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    static bool isNum(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isAlphabet(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    // Stepped over inside a word (and masked with it): neither Chinese, nor a digit, nor a letter.
    static bool IsSeparator(char16_t c) { return !isCHS(c) && !isNum(c) && !isAlphabet(c); }

    // Build the table from dictionaryPath; "" leaves the table as it is.
    void LoadDictionary();
    // Try to match one word's remainder after cursor; sets wordlenght and nextCursor.
    bool Check(const std::u16string& blackWord);
    // Load the table, mask sourctText with replaceChar and return the masked copy.
    std::u16string Filter(char16_t replaceChar);

private:
    struct Match {
        std::uint32_t word;
        std::size_t length;
    };
    static char16_t LowerCase(char16_t c);
    // The first word of root's trie with an index from minWord on that matches after cursor.
    bool FirstMatch(std::uint32_t root, std::uint32_t minWord, Match& match) const;
    // The same below a node below the root, reached by the text letter at `at`.
    bool FirstMatchFrom(std::uint32_t node, std::size_t at, std::uint32_t minWord, Match& match) const;
    void MaskMatch(std::u16string& result, char16_t replaceChar);

    std::string dictionaryPath;
    DictionaryLoad load = DictionaryLoad::Cached;
    std::shared_ptr<const WordLexicon> MEMORYLEXICON;
    std::u16string sourctText;
    std::size_t cursor = 0;
    std::size_t wordlenght = 0;
    std::size_t nextCursor = 0;
    std::vector<std::u16string> illegalWords;
};
