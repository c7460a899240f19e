#include "login/FilterHelper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/Utf16.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;
using Load = FilterHelper::DictionaryLoad;

namespace {

struct Masked {
    std::string text;
    std::vector<std::string> illegal;
};

Masked MaskWith(const std::string& path, const std::string& text, Load load = Load::Cached) {
    FilterHelper filter(path, load);
    filter.SourctText(Utf8ToUtf16(text));
    Masked out{Utf16ToUtf8(filter.Filter(u'*')), {}};
    for (const auto& piece : filter.IllegalWords()) out.illegal.push_back(Utf16ToUtf8(piece));
    return out;
}

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("skimball_filter_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string WriteList(const std::string& content, const std::string& name = "BaokCK.txt") {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file.string();
    }

    fs::path dir;
    eng::ScopedLogCapture log;
};

}  // namespace

TEST_F(FilterTest, MasksTheSingleWordAbcAsTheGameDoes) {
    const std::string list = WriteList("abc\n");
    const struct {
        std::string text, masked;
        std::vector<std::string> illegal;
    } cases[] = {
        {"a-b-c", "*****", {"a-b-c"}},
        {"xab", "x**", {"ab"}},           // runs past the end: still a match
        {"ab!!", "***!", {"ab!"}},        // only separators left: the last one stays
        {"ABC", "ABC", {}},               // later letters are compared as typed
        {"Abc", "***", {"Abc"}},          // the first letter goes through ToDBC
        {"ａbc", "***", {"ａbc"}},        // full-width first letter
        {"aBc", "aBc", {}},
        {"a b\u3000c", "*****", {"a b\u3000c"}},
        {"a中bc", "a中bc", {}},           // Chinese and digits are not separators
        {"a1bc", "a1bc", {}},
        {"a", "a", {}},                   // nothing after the first letter: no match
        {"a!", "a!", {}},
        {"xxabcxx", "xx***xx", {"abc"}},
        {"abcabc", "******", {"abc", "abc"}},
    };
    for (const auto& c : cases) {
        const Masked got = MaskWith(list, c.text);
        EXPECT_EQ(got.text, c.masked) << c.text;
        EXPECT_EQ(got.illegal, c.illegal) << c.text;
    }
}

TEST_F(FilterTest, ListFormatAndBucketOrder) {
    const struct {
        std::string list, text, masked;
        std::vector<std::string> illegal;
    } cases[] = {
        {"x", "axa", "a*a", {"x"}},
        {"ab\nx", "a-xb", "a-*b", {"x"}},          // a failed try leaves no length behind
        {"ab\nac", "abc", "***", {"ab", "*c"}},     // second word chains from the last masked letter
        {"ab\nbc", "abc", "**c", {"ab"}},           // the jump skips b as a starting letter
        {"x\nx\nx", "x", "*", {"x"}},               // duplicates dropped
        {"ＡＢＣ", "abc", "***", {"abc"}},          // list lines are normalised
        {"\xEF\xBB\xBF" "ab\r\ncd\ref\n\ngh", "ab cd ef gh", "** ** ** **", {"ab", "cd", "ef", "gh"}},
        {"ab \n", "abx", "abx", {}},                // lines are not trimmed
        {"\xFF" "ab\nxy", "xy", "**", {"xy"}},      // broken UTF-8 spoils only its own line
        {"客服\n官方", "官方 客服！", "** **！", {"官方", "客服"}},
        {"中国人", "中 国-人", "*****", {"中 国-人"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // One file per case: two same-sized lists written within a clock tick share a stamp.
        const Masked got = MaskWith(WriteList(c.list, "list" + std::to_string(n++) + ".txt"), c.text);
        EXPECT_EQ(got.text, c.masked) << c.list << " / " << c.text;
        EXPECT_EQ(got.illegal, c.illegal) << c.list << " / " << c.text;
    }
}

TEST_F(FilterTest, EmptyTextStillReadsTheList) {
    EXPECT_EQ(MaskWith(WriteList("abc"), "").text, "");
    EXPECT_FALSE(log->Contains("word list", eng::LogLevel::Error));
    EXPECT_EQ(MaskWith((dir / "missing.txt").string(), "").text, "");
    EXPECT_TRUE(log->Contains("word list not loaded", eng::LogLevel::Error));
}

TEST_F(FilterTest, MissingOrForeignListIsLoggedAndMasksNothing) {
    for (const Load load : {Load::Cached, Load::EveryCall}) {
        log->Clear();
        const Masked got = MaskWith((dir / "missing.txt").string(), "abc", load);
        EXPECT_EQ(got.text, "abc");
        EXPECT_TRUE(got.illegal.empty());
        EXPECT_TRUE(log->Contains("word list not loaded", eng::LogLevel::Error));

        log->Clear();
        EXPECT_EQ(MaskWith("jar:file:///elsewhere.apk!/assets//BaokCK.txt", "abc", load).text, "abc");
        EXPECT_TRUE(log->Contains("word list not loaded", eng::LogLevel::Error));
    }
}

TEST_F(FilterTest, EmptyPathOnAFreshObjectLeavesTextUnchanged) {
    FilterHelper filter;
    filter.SourctText(u"abc");
    EXPECT_EQ(filter.Filter(u'*'), u"abc");
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(FilterTest, UFFFFHasNoSlot) {
    FilterHelper text(WriteList("abc"));
    text.SourctText(u"x\uFFFFabc");
    EXPECT_THROW(text.Filter(u'*'), std::out_of_range);
    text = FilterHelper(WriteList("abc"));
    text.SourctText(u"ab\uFFFFc");  // inside a match it is a separator and never looked up
    EXPECT_EQ(text.Filter(u'*'), u"****");

    FilterHelper noList;
    noList.SourctText(std::u16string(1, 0xFFFF));
    EXPECT_THROW(noList.Filter(u'*'), std::out_of_range);

    const std::string badList = WriteList("abc\n\xEF\xBF\xBFxy\n");
    for (const Load load : {Load::Cached, Load::EveryCall}) {
        log->Clear();
        FilterHelper filter(badList, load);
        filter.SourctText(u"abc");
        EXPECT_THROW(filter.Filter(u'*'), std::out_of_range);
        EXPECT_TRUE(log->Contains("U+FFFF", eng::LogLevel::Error));
    }
}

TEST_F(FilterTest, ASecondFilterOnOneObjectFailsSafely) {
    FilterHelper filter(WriteList("x"));
    filter.SourctText(u"x");
    EXPECT_EQ(filter.Filter(u'*'), u"*");
    EXPECT_THROW(filter.Filter(u'*'), std::out_of_range);  // cursor is past the text now
}

TEST_F(FilterTest, ReadsTheListThroughThePackagePath) {
    const fs::path oldRoot = eng::Resources::Root();
    fs::create_directories(dir / "package");
    std::ofstream(dir / "package" / "BaokCK.txt") << "abc\n";
    eng::Resources::SetRoot(dir);
    const std::string path = "jar:file://" + eng::Resources::DataPath() + "!/assets/" + "/BaokCK.txt";
    const Masked cached = MaskWith(path, "xabc");
    const Masked fresh = MaskWith(path, "xabc", Load::EveryCall);
    eng::Resources::SetRoot(oldRoot);
    EXPECT_EQ(cached.text, "x***");
    EXPECT_EQ(fresh.text, "x***");
}

TEST_F(FilterTest, CachedAndFreshTablesMaskARandomCorpusAlike) {
    std::mt19937 rng(20240611);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const std::u16string chinese = u"客服官方管理员系统充值返利外挂骗子代练钱币账号密码中国人天地飞球";
    const std::u16string latin = u"abcdefgxyz";
    const std::u16string separators = u" -!.,*。，！ー＊\u3000_";

    std::vector<std::u16string> words;
    for (int w = 0; w < 300; ++w) {
        const std::u16string& pool = pick(2) == 0 ? chinese : latin;
        std::u16string word;
        for (std::size_t k = 0, n = 1 + pick(4); k < n; ++k) word.push_back(pool[pick(pool.size())]);
        words.push_back(word);
    }
    std::u16string list;
    for (const auto& word : words) {
        std::u16string line = word;
        if (pick(5) == 0 && line[0] >= u'a' && line[0] <= u'z') line[0] = static_cast<char16_t>(line[0] + 0xFEC0);
        list += line + (pick(3) == 0 ? u"\r\n" : u"\n");
    }
    const std::string path = WriteList(Utf16ToUtf8(list));

    std::size_t maskedTexts = 0;
    for (int t = 0; t < 400; ++t) {
        std::u16string text;
        for (std::size_t p = 0, n = 1 + pick(12); p < n; ++p) {
            switch (pick(5)) {
                case 0:
                case 1: {
                    std::u16string word = words[pick(words.size())];
                    if (pick(4) == 0 && word[0] >= u'a' && word[0] <= u'z') word[0] = static_cast<char16_t>(word[0] - 0x20);
                    for (const char16_t c : word) {
                        text.push_back(c);
                        if (pick(4) == 0) text.push_back(separators[pick(separators.size())]);
                    }
                    break;
                }
                case 2: text.push_back(separators[pick(separators.size())]); break;
                case 3: text.push_back(chinese[pick(chinese.size())]); break;
                default: text.push_back(latin[pick(latin.size())]); break;
            }
        }
        FilterHelper cached(path);
        FilterHelper fresh(path, Load::EveryCall);
        cached.SourctText(text);
        fresh.SourctText(text);
        const std::u16string a = cached.Filter(u'*');
        const std::u16string b = fresh.Filter(u'*');
        ASSERT_EQ(a, b) << Utf16ToUtf8(text);
        ASSERT_EQ(cached.IllegalWords(), fresh.IllegalWords()) << Utf16ToUtf8(text);
        ASSERT_EQ(a.size(), text.size());
        if (a != text) ++maskedTexts;
    }
    EXPECT_GT(maskedTexts, 200u);  // the corpus really exercises the masks
    EXPECT_FALSE(log->Contains("word list", eng::LogLevel::Error));
}

TEST_F(FilterTest, CacheReloadsWhenSizeOrMtimeChanges) {
    const std::string path = WriteList("abc\n");
    const fs::file_time_type first = fs::last_write_time(path);
    EXPECT_EQ(MaskWith(path, "abc xyz").text, "*** xyz");

    // Same size, same mtime: the cached table is served, so the edit is not seen yet.
    WriteList("xyz\n");
    fs::last_write_time(path, first);
    EXPECT_EQ(MaskWith(path, "abc xyz").text, "*** xyz");
    EXPECT_EQ(MaskWith(path, "abc xyz", Load::EveryCall).text, "abc ***");

    fs::last_write_time(path, first + std::chrono::seconds(10));
    EXPECT_EQ(MaskWith(path, "abc xyz").text, "abc ***");

    WriteList("abcd\n");  // longer; mtime put back so only the size tells
    fs::last_write_time(path, first + std::chrono::seconds(10));
    EXPECT_EQ(MaskWith(path, "abcd xyz").text, "**** xyz");
}

TEST_F(FilterTest, CacheForgetsADeletedList) {
    const std::string path = WriteList("abc\n");
    EXPECT_EQ(MaskWith(path, "abc").text, "***");
    fs::remove(path);
    EXPECT_EQ(MaskWith(path, "abc").text, "abc");
    EXPECT_TRUE(log->Contains("word list not loaded", eng::LogLevel::Error));
}

TEST_F(FilterTest, ShippedListLoadsAndEveryWordCanMatch) {
    const fs::path file = fs::path(SKIMBALL_ASSETS_DIR) / "package" / "BaokCK.txt";
    const Masked got = MaskWith(file.string(), "我是客服，找管理员admin领GM福利");
    EXPECT_EQ(got.text.find("客服"), std::string::npos) << got.text;
    EXPECT_EQ(got.text.find("管理员"), std::string::npos) << got.text;
    EXPECT_EQ(got.text.find("admin"), std::string::npos) << got.text;
    EXPECT_FALSE(log->Contains("word list", eng::LogLevel::Error));

    // A separator after the first letter can never be matched, so such a line would be dead.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::u16string word = FilterHelper::ToDBC(Utf8ToUtf16(line));
        ASSERT_FALSE(word.empty()) << "empty line " << count + 1;
        for (const char16_t c : word) {
            EXPECT_TRUE(FilterHelper::isCHS(c) || FilterHelper::isNum(c) || FilterHelper::isAlphabet(c))
                << "line " << count + 1 << ": " << line;
        }
        ++count;
    }
    EXPECT_GE(count, 200u);
}
