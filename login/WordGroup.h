#pragma once
// One bucket of the word filter's table, and the table itself: a slot for every UTF-16 code unit
// below U+FFFF. U+FFFF has no slot on purpose; asking for it throws std::out_of_range, which the
// filter's callers catch like any other filter failure.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The words that share a first code unit, stored without it (a one-character word leaves "").
class WordGroup {
public:
    // Append one remainder; the loader adds them in sorted order.
    void Add(std::u16string word);
    // Number of remainders in the bucket.
    std::size_t Count() const;
    // Remainder at index; throws std::out_of_range past the end.
    const std::u16string& GetWord(std::size_t index) const;

private:
    std::vector<std::u16string> groupList;
};

class WordLexicon {
public:
    static constexpr std::size_t kSlots = 65535;

    WordLexicon();

    // The bucket of a first code unit, or nullptr when no word starts with it.
    const WordGroup* Group(char16_t first) const;
    // The bucket of a first code unit, created empty on first use.
    WordGroup& GroupFor(char16_t first);

private:
    static std::size_t Slot(char16_t first);

    std::vector<std::unique_ptr<WordGroup>> slots;
};
