/*
 * Builds the word table from the sorted lines and spells words back out of it. The constructor
 * makes one root per first letter, expands the nodes in queue order until no line has letters
 * left, and then fills the bit and pair tables from the roots' children, so those steps need the
 * finished nodes. A group stores no strings: its count and words come from index ranges and the
 * labels on the way down.
 */
#include "login/WordGroup.h"

#include <algorithm>
#include <stdexcept>

std::size_t WordGroup::Count() const {
    const auto& root = lexicon_->Words(root_);
    return root.hi - root.lo;
}

std::u16string WordGroup::GetWord(std::size_t index) const {
    const auto& root = lexicon_->Words(root_);
    if (index >= Count()) throw std::out_of_range("word group has no word " + std::to_string(index));
    const std::uint32_t wanted = root.lo + static_cast<std::uint32_t>(index);
    std::u16string word;
    std::uint32_t node = root_;
    // Sibling nodes hold adjacent, ascending index ranges, so the first child whose hi exceeds
    // wanted contains the word. With the lines ab, ac, b the group of b has lo 2: index 0 wants
    // word 2, which ends on the root itself, and the result is empty.
    while (lexicon_->At(node).word != wanted) {
        std::uint32_t child = lexicon_->At(node).firstChild;
        while (lexicon_->Words(child).hi <= wanted) ++child;
        word.push_back(lexicon_->Label(child));
        node = child;
    }
    return word;
}

WordLexicon::WordLexicon() : WordLexicon(std::vector<std::u16string>{}) {}

WordLexicon::WordLexicon(std::vector<std::u16string> lines) : roots_(kSlots, kNone), starts_(1024), oneLetter_(1024) {
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // The nodes still to be given their children: the lines [a, b) share the node's prefix of
    // `depth` code units.
    struct Pending {
        std::uint32_t a, b, depth;
    };
    std::vector<Pending> pending;
    std::size_t pairCount = 0;
    for (std::size_t a = 0; a < lines.size();) {
        if (lines[a].empty()) {
            ++a;
            continue;
        }
        const char16_t first = lines[a].front();
        std::size_t b = a + 1;
        while (b < lines.size() && lines[b].front() == first) ++b;
        roots_[Slot(first)] = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back({});
        labels_.push_back(first);
        pending.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), 1});
        Set(starts_, first);
        a = b;
    }
    const std::size_t rootCount = nodes_.size();
    // nodes_ grows inside this loop and doubles as the queue, so pending and ranges_ must gain
    // their entries in the same order as nodes_.
    for (std::size_t k = 0; k < nodes_.size(); ++k) {
        const Pending p = pending[k];
        ranges_.push_back({p.a, p.b});
        Node& node = nodes_[k];
        // A line that ends at this depth sorts ahead of its extensions, and duplicates are gone,
        // so only the first line of the range can end here. Stepping over it below keeps
        // lines[a][p.depth] inside the line.
        node.word = lines[p.a].size() == p.depth ? p.a : kNone;
        node.firstChild = static_cast<std::uint32_t>(nodes_.size());
        std::uint32_t a = node.word == kNone ? p.a : p.a + 1;
        while (a < p.b) {
            const char16_t label = lines[a][p.depth];
            std::uint32_t b = a + 1;
            while (b < p.b && lines[b][p.depth] == label) ++b;
            nodes_.push_back({});  // may move the vector: `node` is not used past here
            labels_.push_back(label);
            pending.push_back({a, b, p.depth + 1});
            a = b;
        }
        if (k < rootCount) pairCount += nodes_.size() - nodes_[k].firstChild;
    }
    // A node's children stop where the next node's begin, so the last real node needs a successor
    // to read that limit from.
    nodes_.push_back({static_cast<std::uint32_t>(nodes_.size()), kNone});
    ranges_.push_back({0, 0});
    for (std::size_t k = 0; k < rootCount; ++k) {
        if (nodes_[k].word != kNone) Set(oneLetter_, labels_[k]);
        words_ += ranges_[k].hi - ranges_[k].lo;
    }

    // Sixteen bits per pair of first letters in each of the two bit tables keep false positives
    // (each a probe of the pair table, far out in memory) to about one in two hundred; past 256 KB
    // the bits themselves would leave the cache, so a longer list gets fewer per pair.
    std::size_t bits = 4096;
    while (bits < pairCount * 16 && bits < (std::size_t{1} << 21)) bits <<= 1;
    pairs_.assign(bits / 64, 0);
    pairs2_.assign(bits / 64, 0);
    pairMask_ = static_cast<std::uint32_t>(bits - 1);
    // The size is a power of two so that a mask can wrap the probe, and at least half the slots
    // stay empty so that a search for an absent pair ends: 1000 pairs get 2048 slots.
    std::size_t slots = 8;
    while (slots < pairCount * 2) slots <<= 1;
    pairSlots_.assign(slots, {});
    asciiPairs_.assign(128 * 128, kNone);
    pairSlotMask_ = static_cast<std::uint32_t>(slots - 1);
    for (std::size_t k = 0; k < rootCount; ++k) {
        for (std::uint32_t c = nodes_[k].firstChild; c < nodes_[k + 1].firstChild; ++c) {
            Set(pairs_, PairHash(labels_[k], labels_[c]) & pairMask_);
            Set(pairs2_, PairHash2(labels_[k], labels_[c]) & pairMask_);
            // The OR is below 0x80 only when both letters are. PairChild looks up such pairs in
            // the direct table alone, so they skip the hash slots, but MayFollow needs their bits
            // set above.
            if ((labels_[k] | labels_[c]) < 0x80) {
                asciiPairs_[labels_[k] << 7 | labels_[c]] = c;
                continue;
            }
            std::uint32_t h = PairHash(labels_[k], labels_[c]) & pairSlotMask_;
            while (pairSlots_[h].key != kNone) h = (h + 1) & pairSlotMask_;
            pairSlots_[h] = {std::uint32_t{labels_[k]} << 16 | labels_[c], c};
        }
    }
}

void WordLexicon::NoSlot() { throw std::out_of_range("word table has no slot for U+FFFF"); }

std::optional<WordGroup> WordLexicon::Group(char16_t first) const {
    const std::uint32_t root = roots_[Slot(first)];
    if (root == kNone) return std::nullopt;
    return WordGroup(*this, root);
}
