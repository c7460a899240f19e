/*
 * Masks listed words in UTF-16 text with a plain position-by-position scan. Loading folds each
 * line of the list, sorts the lines, drops duplicates and files the rest of each word under its
 * first code unit. Filter folds the text to pick the group at each position, then lets Check walk
 * each remainder along the text. Check reports how far the match reached through wordlenght, which
 * Filter uses both to mask and to move on, so the two work on the same cursor fields.
 */
#include "tests/login/ReferenceFilter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/Utf16.h"
#include "engine/Resources.h"

namespace reference {

namespace {

char16_t LowerCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    if (c < 0x00C0) return c;
    // 0x00D7 is the multiplication sign and 0x03A2 an unassigned gap among the Greek capitals;
    // neither has a lowercase form 0x20 higher.
    if ((c <= 0x00DE && c != 0x00D7) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) || (c >= 0x0410 && c <= 0x042F))
        return static_cast<char16_t>(c + 0x20);
    // These Cyrillic capitals sit 0x50 below their small letters: U+0401 becomes U+0451.
    if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
    return c;
}

// Anything but the listed ideographs, ASCII digits and ASCII letters counts as a separator, so
// letters of other scripts do too.
bool IsSeparator(char16_t c) {
    const bool chs = c >= 0x4E00 && c <= 0x9FA5;
    const bool num = c >= u'0' && c <= u'9';
    const bool alphabet = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return !chs && !num && !alphabet;
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // \r\n is one break; without this step it would yield an extra empty line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace

WordTable::WordTable() : slots(kSlots) {}

const WordGroup* WordTable::Group(char16_t first) const {
    if (first >= kSlots) throw std::out_of_range("word table has no slot for U+FFFF");
    return slots[first].get();
}

WordGroup& WordTable::GroupFor(char16_t first) {
    if (first >= kSlots) throw std::out_of_range("word table has no slot for U+FFFF");
    // Groups are created on first use, so a null slot means that no word begins with that unit.
    auto& group = slots[first];
    if (!group) group = std::make_unique<WordGroup>();
    return *group;
}

std::shared_ptr<const WordTable> LoadTable(const std::string& path) {
    // Read whole, with no limit, as the first filter did.
    const std::filesystem::path file = eng::Resources::ResolvePackageFile(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw eng::ResourceError("resource not found: " + file.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::u16string> lines = SplitLines(Utf8ToUtf16(bytes));
    // Folding comes before sorting, so that lines differing only in case or width become equal and
    // are dropped as duplicates. unique removes adjacent equals only and needs the sorted order,
    // which is also the order in which Filter tries the words.
    for (auto& line : lines) line = FilterHelper::ToDBC(line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    auto table = std::make_shared<WordTable>();
    for (const auto& line : lines) {
        // A blank line has no first unit to file it under.
        if (line.empty()) continue;
        table->GroupFor(line.front()).Add(line.substr(1));
    }
    return table;
}

FilterHelper::FilterHelper(std::string dictionaryPath)
    : dictionaryPath(std::move(dictionaryPath)), MEMORYLEXICON(std::make_shared<WordTable>()) {}

// The path stays empty, which is how Filter knows to keep this table.
FilterHelper::FilterHelper(std::shared_ptr<const WordTable> table) : MEMORYLEXICON(std::move(table)) {}

// Replaces unit for unit, so positions in the result match those in the input. Fullwidth Ａ,
// 0xFF21, becomes 0xFF21 - 0xFEE0 = 0x41 and then a.
std::u16string FilterHelper::ToDBC(const std::u16string& input) {
    std::u16string output(input);
    for (char16_t& c : output) {
        if (c == 0x3000) {
            c = u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFEE0);
        }
        c = LowerCase(c);
    }
    return output;
}

// Compares the units after cursor with the remainder of a word, stepping over separators. For the
// text "客 服" and the remainder 服, the space and the match each add one, so wordlenght is 2, the
// first unit not counted.
bool FilterHelper::Check(const std::u16string& blackWord) {
    wordlenght = 0;
    nextCursor = cursor + 1;
    bool found = false;
    const std::size_t length = sourctText.size();
    for (const char16_t c : blackWord) {
        if (nextCursor >= length) return found;
        std::size_t offset = 0;
        while (IsSeparator(sourctText[nextCursor + offset])) {
            // Stops at the last unit, so a run of separators is never followed past the end of the
            // text.
            if (nextCursor + offset == length - 1) return found;
            ++offset;
            ++wordlenght;
        }
        if (c != sourctText[nextCursor + offset]) return false;
        found = true;
        ++wordlenght;
        nextCursor += offset + 1;
    }
    return found;
}

std::u16string FilterHelper::Filter(char16_t replaceChar) {
    if (!dictionaryPath.empty()) {
        // An empty table goes in first, so a load that throws leaves no words from an earlier
        // call.
        MEMORYLEXICON = std::make_shared<WordTable>();
        MEMORYLEXICON = LoadTable(dictionaryPath);
    }
    if (sourctText.empty()) return {};
    std::u16string result = sourctText;
    const std::u16string key = ToDBC(sourctText);
    for (std::size_t i = 0; i < sourctText.size(); ++i, ++cursor) {
        const WordGroup* group = MEMORYLEXICON->Group(key[i]);
        if (!group) continue;
        for (std::size_t z = 0; z < group->Count(); ++z) {
            const std::u16string& rest = group->GetWord(z);
            bool matched = true;
            if (rest.empty()) {
                wordlenght = 0;
            } else {
                matched = Check(rest);
            }
            if (!matched) continue;
            std::u16string piece;
            // The end is inclusive because wordlenght leaves out the first unit: 1 masks two
            // units, 0 just one. Each unit is saved before it is overwritten.
            for (std::size_t k = cursor; k <= cursor + wordlenght; ++k) {
                piece.push_back(result.at(k));
                result.at(k) = replaceChar;
            }
            illegalWords.push_back(std::move(piece));
            cursor += wordlenght;
            i += wordlenght;
        }
    }
    return result;
}

}  // namespace reference
