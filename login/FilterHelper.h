#pragma once
// Masks listed words in a text, also when separators (spaces, punctuation, symbols, other scripts)
// stand between their letters. Typical use, once per change of the name field:
//   FilterHelper filter(path);
//   filter.SourctText(text);
//   std::u16string masked = filter.Filter(u'*');
// Only the first letter of a word is looked up through the normalised text (ToDBC); the rest is
// compared with the text as typed, so "Abc" is caught by "abc" and "ABC" is not. That quirk is the
// game's, kept on purpose.
//
// Filter throws std::out_of_range when it meets a U+FFFF (no slot for it) as a starting letter in
// the text or at the start of a list line, or when one object is asked to filter twice; callers
// guard it. A missing or unreadable word
// list is logged as an error and filters nothing.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "login/WordGroup.h"

class FilterHelper {
public:
    // Cached: share the table of an unchanged file (same resolved path, size and mtime) between
    // objects. EveryCall: read, sort and bucket the file at every Filter, as the old code did.
    enum class DictionaryLoad { Cached, EveryCall };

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
    static bool isCHS(char16_t c);
    static bool isNum(char16_t c);
    static bool isAlphabet(char16_t c);

    // Build the table from dictionaryPath; "" leaves the table as it is.
    void LoadDictionary();
    // Try to match one word's remainder after cursor; sets wordlenght and nextCursor.
    bool Check(const std::u16string& blackWord);
    // Load the table, mask sourctText with replaceChar and return the masked copy.
    std::u16string Filter(char16_t replaceChar);

private:
    static bool IsSeparator(char16_t c);
    const WordGroup* Bucket(char16_t first) const;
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
