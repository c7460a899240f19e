#pragma once
// The word filter's table, built once per word list. For every first code unit below U+FFFF it
// holds a trie of the remainders of the words that begin with it (one word group); all tries
// share one node array laid out breadth first, so the nodes a text touches most (the first two
// letters of every word) sit together, and bit tables and a table of first-two-letter pairs answer
// for most letters of a text without reaching the nodes at all. U+FFFF has no slot on purpose: asking for it throws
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
    };
    // Indices of the words at or below a node; kept apart from the nodes, which a walk reads far
    // more often.
    struct Range {
        std::uint32_t lo, hi;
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
        // Two bit tables with unrelated hashes: the second is read only for the few pairs the
        // first lets through, and it turns most of its false positives away.
        const std::uint32_t h = PairHash(first, second) & pairMask_;
        if (!((pairs_[h >> 6] >> (h & 63)) & 1)) return false;
        const std::uint32_t g = PairHash2(first, second) & pairMask_;
        return (pairs2_[g >> 6] >> (g & 63)) & 1;
    }

    // The node of the two-letter prefix first, second (a child of first's root), or kNone: one
    // probe of a hash table instead of the root and a search of its children.
    std::uint32_t PairChild(char16_t first, char16_t second) const {
        if ((first | second) < 0x80) return asciiPairs_[first << 7 | second];
        const std::uint32_t key = std::uint32_t{first} << 16 | second;
        for (std::uint32_t h = PairHash(first, second) & pairSlotMask_;; h = (h + 1) & pairSlotMask_) {
            const PairSlot& slot = pairSlots_[h];
            if (slot.key == key) return slot.node;
            if (slot.key == kNone) return kNone;
        }
    }
    // The root node of a first code unit's trie, or kNone.
    std::uint32_t Root(char16_t first) const { return roots_[Slot(first)]; }
    const Node& At(std::uint32_t node) const { return nodes_[node]; }
    const Range& Words(std::uint32_t node) const { return ranges_[node]; }
    // The child of node reached by label, or kNone. A binary search without branches on the
    // labels: a text's letters are too random for the branch predictor.
    std::uint32_t Child(std::uint32_t node, char16_t label) const {
        std::uint32_t first = nodes_[node].firstChild;
        std::uint32_t count = nodes_[node + 1].firstChild - first;
        if (count == 0) return kNone;
        while (count > 1) {
            const std::uint32_t half = count / 2;
            first = labels_[first + half] <= label ? first + half : first;
            count -= half;
        }
        return labels_[first] == label ? first : kNone;
    }
    // The code unit leading to node.
    char16_t Label(std::uint32_t node) const { return labels_[node]; }

private:
    static std::size_t Slot(char16_t first) {
        if (first >= kSlots) NoSlot();
        return first;
    }
    [[noreturn]] static void NoSlot();
    static bool Bit(const std::vector<std::uint64_t>& bits, char16_t c) { return (bits[c >> 6] >> (c & 63)) & 1; }
    static void Set(std::vector<std::uint64_t>& bits, std::uint32_t i) { bits[i >> 6] |= std::uint64_t{1} << (i & 63); }
    static std::uint32_t PairHash(char16_t first, char16_t second) {
        return ((std::uint32_t{first} << 16 | second) * 0x9E3779B1u) >> 8;
    }
    static std::uint32_t PairHash2(char16_t first, char16_t second) {
        std::uint32_t x = std::uint32_t{second} << 16 | first;
        x ^= x >> 15;
        x *= 0x2C1B3C6Du;
        x ^= x >> 12;
        x *= 0x297A2D39u;
        return x ^ (x >> 15);
    }

    std::vector<Node> nodes_;  // roots first, then breadth first; one sentinel at the end
    std::vector<Range> ranges_;
    std::vector<char16_t> labels_;
    std::vector<std::uint32_t> roots_;  // per slot, kNone when empty
    std::vector<std::uint64_t> starts_, oneLetter_, pairs_, pairs2_;
    std::uint32_t pairMask_ = 0;
    struct PairSlot {
        std::uint32_t key = kNone;  // first << 16 | second; no first is U+FFFF, so never kNone
        std::uint32_t node = kNone;
    };
    std::vector<PairSlot> pairSlots_;  // at most half full
    // ASCII pairs apart: Latin words share their first two letters so often that their probes
    // would be most of a text's, scattered over the whole hash table.
    std::vector<std::uint32_t> asciiPairs_;
    std::uint32_t pairSlotMask_ = 0;
    std::size_t words_ = 0;
};
