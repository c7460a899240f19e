#pragma once
// The word filter as it was first written: a bucket of sorted remainders per first code unit,
// every word of the bucket tried in turn at each position, and the list read, sorted and bucketed
// again at every Filter. Kept beside the tests and benchmarks as the behaviour the game's filter
// must reproduce mask for mask, and as the speed it is measured against.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace reference {

class WordGroup {
public:
    void Add(std::u16string word) { groupList.push_back(std::move(word)); }
    std::size_t Count() const { return groupList.size(); }
    const std::u16string& GetWord(std::size_t index) const { return groupList.at(index); }

private:
    std::vector<std::u16string> groupList;
};

// 65535 slots; U+FFFF has none, and asking for it throws std::out_of_range.
class WordTable {
public:
    static constexpr std::size_t kSlots = 65535;
    WordTable();
    const WordGroup* Group(char16_t first) const;
    WordGroup& GroupFor(char16_t first);

private:
    std::vector<std::unique_ptr<WordGroup>> slots;
};

// Reads, normalises, sorts, drops duplicates and buckets the list at path (a package URL or a
// file). Throws eng::ResourceError when it cannot be read, std::out_of_range for a line that
// begins with U+FFFF.
std::shared_ptr<const WordTable> LoadTable(const std::string& path);

class FilterHelper {
public:
    // Loads the list at every Filter.
    explicit FilterHelper(std::string dictionaryPath);
    // Filters with a table loaded once, to time the scan alone.
    explicit FilterHelper(std::shared_ptr<const WordTable> table);

    void SourctText(std::u16string text) { sourctText = std::move(text); }
    const std::vector<std::u16string>& IllegalWords() const { return illegalWords; }

    static std::u16string ToDBC(const std::u16string& input);
    bool Check(const std::u16string& blackWord);
    std::u16string Filter(char16_t replaceChar);

private:
    std::string dictionaryPath;
    std::shared_ptr<const WordTable> MEMORYLEXICON;
    std::u16string sourctText;
    std::size_t cursor = 0;
    std::size_t wordlenght = 0;
    std::size_t nextCursor = 0;
    std::vector<std::u16string> illegalWords;
};

}  // namespace reference
