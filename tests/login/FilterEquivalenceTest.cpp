// The game's filter against the first filter (ReferenceFilter), mask for mask and piece for piece,
// on random lists and texts made to hit every quirk, and on the shipped list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "login/FilterHelper.h"
#include "tests/login/ReferenceFilter.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    std::u16string masked;
    std::vector<std::u16string> illegal;
    std::string thrown;  // "", "out_of_range" or "resource"
    bool operator==(const Outcome&) const = default;
};

// One Filter, or two on the same object when second is set (the cursor is not reset between).
template <class Filter>
Outcome FilterOnce(Filter& filter, const std::u16string& text, const std::u16string* second = nullptr) {
    Outcome out;
    try {
        filter.SourctText(text);
        out.masked = filter.Filter(u'*');
        if (second) {
            filter.SourctText(*second);
            out.masked += u'|' + filter.Filter(u'*');
        }
    } catch (const std::out_of_range&) {
        out.thrown = "out_of_range";
    } catch (const eng::ResourceError&) {
        out.thrown = "resource";
    }
    out.illegal = filter.IllegalWords();
    return out;
}

std::string Show(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F)
            out.push_back(static_cast<char>(c));
        else
            out += "<" + std::to_string(c) + ">";
    }
    return out;
}

class FilterEquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skimball_filter_eq_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }
    bool OneIn(std::size_t n) { return Pick(n) == 0; }

    fs::path dir;
    std::mt19937 rng{20240611};
    eng::ScopedLogCapture quiet;
};

// Few letters, so words share buckets and prefixes, chain and overlap; letters in several cases and
// widths; separators of every kind, also at the start of words (À lower-cases but is no letter).
const std::u16string kListLetters = u"abcdeAB01中国人\u00C0\uFF41\uFF22 -！";
const std::u16string kTextLetters = u"abcdeABCDE01中国人天\u00C0\u00E0\uFF41\uFF42\uFF22";
// A lone surrogate too: the UI never sends one, but nothing stops a caller.
const std::u16string kSeparators = std::u16string(u" -!.。＊\u3000_\u00D7\uFFFD") + char16_t{0xD800};

TEST_F(FilterEquivalenceTest, RandomListsAndTextsMaskAsTheFirstFilterDid) {
    std::size_t masked = 0, chained = 0, thrown = 0, texts = 0;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<std::u16string> words;
        std::u16string list = OneIn(10) ? u"\uFEFF" : u"";
        for (std::size_t w = 0, n = 1 + Pick(30); w < n; ++w) {
            std::u16string word;
            for (std::size_t k = 0, len = 1 + Pick(4); k < len; ++k)
                word.push_back(kListLetters[Pick(kListLetters.size())]);
            if (OneIn(200)) word.insert(word.begin(), 0xFFFF);
            if (OneIn(15) && !words.empty()) word = words[Pick(words.size())];  // a duplicate
            words.push_back(word);
            list += word + (OneIn(4) ? u"\r\n" : OneIn(5) ? u"\r" : u"\n");
            if (OneIn(10)) list += u"\n";
        }
        const fs::path file = dir / ("list" + std::to_string(trial) + ".txt");
        std::ofstream(file, std::ios::binary) << Utf16ToUtf8(list);
        std::shared_ptr<const reference::WordTable> table;

        for (int t = 0; t < 25; ++t, ++texts) {
            std::u16string text;
            for (std::size_t p = 0, n = Pick(10); p < n; ++p) {
                if (OneIn(2)) {
                    for (char16_t c : words[Pick(words.size())]) {
                        if (c >= u'a' && c <= u'z' && OneIn(5))
                            c = static_cast<char16_t>(OneIn(2) ? c - 0x20 : c + 0xFEE0);
                        text.push_back(c);
                        if (OneIn(4)) text.push_back(kSeparators[Pick(kSeparators.size())]);
                    }
                } else if (OneIn(3)) {
                    text.push_back(kSeparators[Pick(kSeparators.size())]);
                } else {
                    text.push_back(kTextLetters[Pick(kTextLetters.size())]);
                }
            }
            if (OneIn(150)) text.insert(Pick(text.size() + 1), 1, 0xFFFF);
            std::u16string second;
            const bool twice = OneIn(20);
            if (twice) second = text + text + u"ab";

            // The first filter read the list at every call, which is slow enough under the
            // sanitizers to read it once per list here; the first text of a list checks the call.
            Outcome want;
            if (t == 0) {
                reference::FilterHelper old(file.string());
                want = FilterOnce(old, text, twice ? &second : nullptr);
                try {
                    table = reference::LoadTable(file.string());
                } catch (const std::out_of_range&) {
                    table = nullptr;  // a line starts with U+FFFF: every call throws
                }
            } else if (table) {
                reference::FilterHelper old(table);
                want = FilterOnce(old, text, twice ? &second : nullptr);
            } else {
                want = Outcome{{}, {}, "out_of_range"};
            }
            FilterHelper cached(file.string());
            ASSERT_EQ(FilterOnce(cached, text, twice ? &second : nullptr), want)
                << Show(text) << " / list " << Show(list);
            if (t == 0) {
                FilterHelper fresh(file.string(), FilterHelper::DictionaryLoad::EveryCall);
                ASSERT_EQ(FilterOnce(fresh, text, twice ? &second : nullptr), want)
                    << Show(text) << " / list " << Show(list);
            }
            masked += want.masked != text;
            chained += want.illegal.size() > 1;
            thrown += !want.thrown.empty();
        }
    }
    // The corpus really reaches the masks, the chains and the errors.
    EXPECT_GT(masked, texts / 3);
    EXPECT_GT(chained, texts / 10);
    EXPECT_GT(thrown, 20u);
}

TEST_F(FilterEquivalenceTest, ShippedListMasksAsTheFirstFilterDid) {
    const fs::path file = fs::path(SKIMBALL_ASSETS_DIR) / "package" / "BaokCK.txt";
    std::vector<std::u16string> words;
    {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) words.push_back(Utf8ToUtf16(line));
        }
    }
    ASSERT_GE(words.size(), 200u);
    std::u16string letters;
    for (const auto& word : words) letters += word;

    const auto table = reference::LoadTable(file.string());
    std::size_t masked = 0;
    for (int t = 0; t < 3000; ++t) {
        std::u16string text;
        for (std::size_t p = 0, n = 1 + Pick(8); p < n; ++p) {
            if (OneIn(2)) {
                for (char16_t c : words[Pick(words.size())]) {
                    if (c >= u'a' && c <= u'z' && OneIn(4)) c = static_cast<char16_t>(OneIn(2) ? c - 0x20 : c + 0xFEE0);
                    text.push_back(c);
                    if (OneIn(5)) text.push_back(kSeparators[Pick(kSeparators.size())]);
                }
                if (OneIn(3)) text.pop_back();  // cut off, as at the end of a name
            } else if (OneIn(3)) {
                text.push_back(kSeparators[Pick(kSeparators.size())]);
            } else {
                text.push_back(letters[Pick(letters.size())]);
            }
        }
        reference::FilterHelper old(table);
        FilterHelper now(file.string());
        const Outcome want = FilterOnce(old, text);
        ASSERT_EQ(FilterOnce(now, text), want) << Utf16ToUtf8(text);
        masked += want.masked != text;
    }
    EXPECT_GT(masked, 1500u);

    // And once with the list read at the call, as the first filter always did.
    reference::FilterHelper old(file.string());
    FilterHelper fresh(file.string(), FilterHelper::DictionaryLoad::EveryCall);
    const std::u16string name = u"我是客服，找管理员admin领GM福利";
    EXPECT_EQ(FilterOnce(fresh, name), FilterOnce(old, name));
    EXPECT_FALSE(quiet->Contains("word list", eng::LogLevel::Error));
}

}  // namespace
