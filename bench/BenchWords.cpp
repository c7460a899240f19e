/*
 * Both generators seed their own std::mt19937 and pass it by reference through small draw helpers,
 * so the number and order of draws decide everything that follows. MakeText plants entries from
 * the list it is given, and WriteList can store that same list, so text and dictionary file share
 * words. All text stays UTF-16 until WriteList converts it.
 */
#include "bench/BenchWords.h"

#include <fstream>
#include <random>

#include "core/Utf16.h"

namespace benchwords {

namespace {

char16_t Han(std::mt19937& rng) {
    return static_cast<char16_t>(std::uniform_int_distribution<int>(0x4E00, 0x9FA5)(rng));
}
char16_t Letter(std::mt19937& rng) {
    return static_cast<char16_t>(u'a' + std::uniform_int_distribution<int>(0, 25)(rng));
}
int Between(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

}  // namespace

std::vector<std::u16string> MakeWords(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::u16string> words;
    words.reserve(count);
    // Repeated words are kept, so count is the number of entries, not of distinct words.
    while (words.size() < count) {
        const int kind = Between(rng, 0, 99);
        std::u16string word;
        if (kind < 85) {
            for (int k = Between(rng, 2, 4); k > 0; --k) word.push_back(Han(rng));
        } else if (kind < 95) {
            for (int k = Between(rng, 3, 7); k > 0; --k) word.push_back(Letter(rng));
        } else {
            for (int k = Between(rng, 1, 2); k > 0; --k) word.push_back(Letter(rng));
            for (int k = Between(rng, 1, 2); k > 0; --k) word.push_back(Han(rng));
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::u16string MakeText(std::size_t utf8Bytes, const std::vector<std::u16string>& words, unsigned seed) {
    std::mt19937 rng(seed);
    const std::u16string separators = u" ，。！、-.";
    std::u16string text;
    std::size_t bytes = 0;
    for (int piece = 0; bytes < utf8Bytes; ++piece) {
        std::u16string part;
        const int kind = Between(rng, 0, 99);
        // Pieces 49, 99, 149 and so on are list words; an empty list falls through to the ordinary
        // kinds, which also avoids a draw from 0 to -1.
        if (piece % 50 == 49 && !words.empty()) {
            part = words[static_cast<std::size_t>(Between(rng, 0, static_cast<int>(words.size()) - 1))];
            if (part.size() > 2 && Between(rng, 0, 3) == 0) part.insert(1, 1, u' ');  // "客 服"
        } else if (kind < 55) {
            for (int k = Between(rng, 1, 6); k > 0; --k) part.push_back(Han(rng));
        } else if (kind < 85) {
            for (int k = Between(rng, 1, 8); k > 0; --k)
                part.push_back(Between(rng, 0, 4) == 0 ? static_cast<char16_t>(u'0' + Between(rng, 0, 9))
                                                       : Letter(rng));
        } else {
            part.push_back(
                separators[static_cast<std::size_t>(Between(rng, 0, static_cast<int>(separators.size()) - 1))]);
        }
        // Counts UTF-8 bytes per UTF-16 unit, exact without surrogate pairs: two Han characters
        // and one letter add 7. The last piece is kept whole, so the text may overshoot utf8Bytes
        // slightly.
        for (const char16_t c : part) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        text += part;
    }
    return text;
}

void WriteList(const std::filesystem::path& file, const std::vector<std::u16string>& words) {
    std::filesystem::create_directories(file.parent_path());
    std::u16string list;
    for (const auto& word : words) list += word + u"\n";
    // The temporary stream closes when this statement ends, so the file can be read on return.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << Utf16ToUtf8(list);
}

}  // namespace benchwords
