#pragma once
// Word lists and texts for the filter benchmarks, generated with fixed seeds. The lists look like
// real ones: mostly Chinese words of two to four characters drawn from the whole CJK block, some
// Latin words and some mixed ones ("qq群"). The texts mix Chinese runs, ASCII words and
// punctuation, with a listed word now and then, so the Chinese letters land in filled buckets.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace benchwords {

std::vector<std::u16string> MakeWords(std::size_t count, unsigned seed = 7);
// About utf8Bytes of text (as the file would hold it); every fiftieth piece is one of words.
std::u16string MakeText(std::size_t utf8Bytes, const std::vector<std::u16string>& words, unsigned seed = 11);
// Writes the words, one a line, to file (its folder is created).
void WriteList(const std::filesystem::path& file, const std::vector<std::u16string>& words);

}  // namespace benchwords
