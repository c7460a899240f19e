#pragma once
// The word filter's table, built once per word list. For every first code unit below U+FFFF it
// holds a trie of the remainders of the words that begin with it (one word group); all tries
// share one node array laid out breadth first, so the nodes a text touches most (the first two
// letters of every word) sit together. U+FFFF has no slot on purpose: asking for it throws
// std::out_of_range, which the filter's callers catch like any other filter failure.
//
// Each word has an index: its place in the sorted list. A node knows the index of the word that
// ends on it and the range of indices below it, which is what the filter needs to reproduce
// "the first word of the bucket, in sorted order, that matches from here".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class WordLexicon;

// The words that share a first code unit, without it (a one-character word leaves ""), in
// sorted order. A view into the table; it lives as long as the table.
class WordGroup {
public:
    // Number of remainders in the bucket.
    std::size_t Count() const;
    // Remainder at index; throws std::out_of_range past the end.
    std::u16string GetWord(std::size_t index) const;

private:
    friend class WordLexicon;
    WordGroup(const WordLexicon& lexicon, std::uint32_t root) : lexicon_(&lexicon), root_(root) {}

    const WordLexicon* lexicon_;
    std::uint32_t root_;
};

class WordLexicon {
public:
    static constexpr std::size_t kSlots = 65535;
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Node {
        std::uint32_t firstChild;  // children are [firstChild, next node's firstChild), sorted by label
        std::uint32_t word;        // index of the word ending here, or kNone
        std::uint32_t lo, hi;      // indices of the words at or below this node
    };

    // No words.
    WordLexicon();
    // From normalised lines: sorted by code unit, duplicates and empty lines dropped. Throws
    // std::out_of_range for a line that begins with U+FFFF.
    explicit WordLexicon(std::vector<std::u16string> lines);

    // The bucket of a first code unit, or nothing when no word starts with it.
    std::optional<WordGroup> Group(char16_t first) const;
    std::size_t WordCount() const { return words_; }

    // Quick answers from small bit tables, so most text letters never reach the nodes.
    // Some word begins with first.
    bool MayStart(char16_t first) const { return Bit(starts_, first); }
    // The one-letter word first is listed.
    bool HasOneLetter(char16_t first) const { return Bit(oneLetter_, first); }
    // Some word begins with first, second; false positives possible, no false negatives.
    bool MayFollow(char16_t first, char16_t second) const {
        const std::uint32_t h = PairHash(first, second) & pairMask_;
        return (pairs_[h >> 6] >> (h & 63)) & 1;
    }

    // The root node of a first code unit's trie, or kNone.
    std::uint32_t Root(char16_t first) const;
    const Node& At(std::uint32_t node) const { return nodes_[node]; }
    // The child of node reached by label, or kNone.
    std::uint32_t Child(std::uint32_t node, char16_t label) const;
    // The code unit leading to node.
    char16_t Label(std::uint32_t node) const { return labels_[node]; }

private:
    static std::size_t Slot(char16_t first);
    static bool Bit(const std::vector<std::uint64_t>& bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }
    static void Set(std::vector<std::uint64_t>& bits, std::uint32_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
    static std::uint32_t PairHash(char16_t first, char16_t second) {
        return ((std::uint32_t{first} << 16 | second) * 0x9E3779B1u) >> 8;
    }

    std::vector<Node> nodes_;  // roots first, then breadth first; one sentinel at the end
    std::vector<char16_t> labels_;
    std::vector<std::uint32_t> roots_;  // per slot, kNone when empty
    std::vector<std::uint64_t> starts_, oneLetter_, pairs_;
    std::uint32_t pairMask_ = 0;
    std::size_t words_ = 0;
};
