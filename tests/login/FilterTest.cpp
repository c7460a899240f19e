/*
 * Runs the word filter over small lists written to a temporary directory and checks the masked
 * text, the pieces reported as illegal, the exceptions and the log lines. A round is always the
 * same: SourctText sets the text, Filter masks it, and IllegalWords is read afterwards. The
 * fixture replaces the realtime clock with its own number, so a test moves time by hand to decide
 * when a cached list is compared with its file. Several tests run with the cached list and again
 * with the list read at the call, to hold both modes to the same result.
 */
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
#include "engine/Time.h"

namespace fs = std::filesystem;
using Load = FilterHelper::DictionaryLoad;

namespace {

// Holds UTF-8 rather than UTF-16, so the expected values can be plain string literals and a failed
// comparison prints readable text.
struct Masked {
    std::string text;
    std::vector<std::string> illegal;
};

// Builds a new FilterHelper for each call, because a used one has its cursor past the text. A
// cached table outlives the object, so two calls on one path can still share it. Exceptions from
// Filter pass through to the caller, which the EXPECT_THROW checks rely on.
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
        // The process id keeps parallel runs apart. The test name also gives each test its own
        // list paths, so a table cached by an earlier test is not served to a later one that
        // starts again at the same clock value.
        dir = fs::temp_directory_path() / ("skimball_filter_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that crashed may have left a directory of this name
        // with old lists in it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The table cache looks at the file at most once a second of real time.
        eng::Time::SetRealtimeSource([this] { return now; });
    }
    void TearDown() override {
        // The installed lambda captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        eng::Time::SetRealtimeSource({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    std::string WriteList(const std::string& content, const std::string& name = "BaokCK.txt") {
        const fs::path file = dir / name;
        // The stream is a temporary and closes at the end of the statement, so the content is in
        // the file before the path is returned. Binary mode keeps \r\n and broken bytes exactly as
        // given.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        return file.string();
    }

    fs::path dir;
    // Clock value in seconds. Tests add to it instead of sleeping.
    double now = 100;
    eng::ScopedLogCapture log;
};

}  // namespace

// Only the starting letter is normalised before the lookup, so Abc matches and aBc does not.
// Separators inside a match are skipped but masked along with it: a-b-c gives five stars and one
// piece. A text that ends in mid-word matches once a second letter has fitted, so xab gives x**
// while a lone a stays.
TEST_F(FilterTest, MasksTheSingleWordAbcAsTheGameDoes) {
    const std::string list = WriteList("abc\n");
    const struct {
        std::string text, masked;
        std::vector<std::string> illegal;
    } cases[] = {
        {"a-b-c", "*****", {"a-b-c"}},
        {"xab", "x**", {"ab"}},     // runs past the end: still a match
        {"ab!!", "***!", {"ab!"}},  // only separators left: the last one stays
        {"ABC", "ABC", {}},         // later letters are compared as typed
        {"Abc", "***", {"Abc"}},    // the first letter goes through ToDBC
        {"ａbc", "***", {"ａbc"}},  // full-width first letter
        {"aBc", "aBc", {}},
        {"a b\u3000c", "*****", {"a b\u3000c"}},
        {"a中bc", "a中bc", {}},  // Chinese and digits are not separators
        {"a1bc", "a1bc", {}},
        {"a", "a", {}},  // nothing after the first letter: no match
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

// Words are grouped by first letter, and after a hit the filter goes on with the next remainder of
// the same group. For ab and ac over abc, ab masks two letters, then the remainder c is tried from
// the last masked one, so the second piece reads *c and not ac. With ab and bc, b belongs to
// another group and has been jumped over, so c stays.
TEST_F(FilterTest, ListFormatAndBucketOrder) {
    const struct {
        std::string list, text, masked;
        std::vector<std::string> illegal;
    } cases[] = {
        {"x", "axa", "a*a", {"x"}},
        {"ab\nx", "a-xb", "a-*b", {"x"}},        // a failed try leaves no length behind
        {"ab\nac", "abc", "***", {"ab", "*c"}},  // second word chains from the last masked letter
        {"ab\nbc", "abc", "**c", {"ab"}},        // the jump skips b as a starting letter
        {"x\nx\nx", "x", "*", {"x"}},            // duplicates dropped
        {"ＡＢＣ", "abc", "***", {"abc"}},       // list lines are normalised
        {"\xEF\xBB\xBF"
         "ab\r\ncd\ref\n\ngh",
         "ab cd ef gh",
         "** ** ** **",
         {"ab", "cd", "ef", "gh"}},
        {"ab \n", "abx", "abx", {}},  // lines are not trimmed
        {"\xFF"
         "ab\nxy",
         "xy",
         "**",
         {"xy"}},  // broken UTF-8 spoils only its own line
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
    // Rules out a shortcut for empty text: the missing file must be reported even when there is
    // nothing to mask.
    EXPECT_THROW(MaskWith((dir / "missing.txt").string(), ""), eng::ResourceError);
}

TEST_F(FilterTest, MissingOrForeignListEndsTheFilterWithAnErrorLoggedOnce) {
    const std::string missing = (dir / "missing.txt").string();
    for (const Load load : {Load::Cached, Load::EveryCall}) {
        for (const std::string& path : {missing, std::string("jar:file:///elsewhere.apk!/assets//BaokCK.txt")}) {
            // Cleared for each path and mode, so the single line expected below belongs to this
            // attempt alone.
            log->Clear();
            FilterHelper filter(path, load);
            filter.SourctText(u"abc");
            // EXPECT_THROW would not show the message, and the message has to name the file or
            // package that failed.
            try {
                filter.Filter(u'*');
                ADD_FAILURE() << path << " filtered";
            } catch (const eng::ResourceError& error) {
                const std::string what = error.what();
                EXPECT_NE(what.find(path == missing ? "missing.txt" : "elsewhere.apk"), std::string::npos) << what;
            }
            EXPECT_TRUE(filter.IllegalWords().empty());
            EXPECT_EQ(log->Lines().size(), 1u) << path;
        }
    }
    // Typing on: the cached refusal is served without a new line, also after the next look.
    log->Clear();
    EXPECT_THROW(MaskWith(missing, "abc"), eng::ResourceError);
    now += 2;
    EXPECT_THROW(MaskWith(missing, "abc"), eng::ResourceError);
    EXPECT_TRUE(log->Lines().empty());
}
// Without a path no list is read, so there is neither an exception nor a log line, unlike a path
// to a missing file.
TEST_F(FilterTest, EmptyPathOnAFreshObjectLeavesTextUnchanged) {
    FilterHelper filter;
    filter.SourctText(u"abc");
    EXPECT_EQ(filter.Filter(u'*'), u"abc");
    EXPECT_TRUE(log->Lines().empty());
}

// U+FFFF throws when it is looked up as a starting letter. In the first text that happens right
// after x, before abc is reached.
TEST_F(FilterTest, UFFFFHasNoSlot) {
    FilterHelper text(WriteList("abc"));
    text.SourctText(u"x\uFFFFabc");
    EXPECT_THROW(text.Filter(u'*'), std::out_of_range);
    // A new object replaces the one whose Filter threw, so nothing of the broken-off run carries
    // over.
    text = FilterHelper(WriteList("abc"));
    text.SourctText(u"ab\uFFFFc");  // inside a match it is a separator and never looked up
    EXPECT_EQ(text.Filter(u'*'), u"****");

    // The lookup throws even when no list was given, so an empty path does not spare the caller
    // this exception.
    FilterHelper noList;
    noList.SourctText(std::u16string(1, 0xFFFF));
    EXPECT_THROW(noList.Filter(u'*'), std::out_of_range);

    // \xEF\xBF\xBF is U+FFFF in UTF-8, so the second line starts with a letter that has no group.
    // This fails the whole list: the good word abc is not used either.
    const std::string badList = WriteList("abc\n\xEF\xBF\xBFxy\n", "bad.txt");
    for (const Load load : {Load::Cached, Load::EveryCall}) {
        log->Clear();
        FilterHelper filter(badList, load);
        filter.SourctText(u"abc");
        EXPECT_THROW(filter.Filter(u'*'), std::out_of_range);
        EXPECT_TRUE(log->Contains("U+FFFF", eng::LogLevel::Error));
    }
}

// One object serves one Filter call, even for a text of a single letter.
TEST_F(FilterTest, ASecondFilterOnOneObjectFailsSafely) {
    FilterHelper filter(WriteList("x"));
    filter.SourctText(u"x");
    EXPECT_EQ(filter.Filter(u'*'), u"*");
    EXPECT_THROW(filter.Filter(u'*'), std::out_of_range);  // cursor is past the text now
}

TEST_F(FilterTest, ReadsTheListThroughThePackagePath) {
    const fs::path oldRoot = eng::Resources::Root();
    // The list lies in package below the root, while the path used further down names it as an
    // entry under assets. The filter has to map one to the other, double slash included.
    fs::create_directories(dir / "package");
    std::ofstream(dir / "package" / "BaokCK.txt") << "abc\n";
    eng::Resources::SetRoot(dir);
    const std::string path = "jar:file://" + eng::Resources::DataPath() + "!/assets/" + "/BaokCK.txt";
    const Masked cached = MaskWith(path, "xabc");
    const Masked fresh = MaskWith(path, "xabc", Load::EveryCall);
    // The root is shared by the whole process, so it is put back before the checks.
    eng::Resources::SetRoot(oldRoot);
    EXPECT_EQ(cached.text, "x***");
    EXPECT_EQ(fresh.text, "x***");
}

TEST_F(FilterTest, CacheLooksAtTheFileAtMostOnceASecond) {
    const std::string path = WriteList("abc\n");
    // Kept so that later rewrites can be given this same time stamp and look unchanged.
    const fs::file_time_type first = fs::last_write_time(path);
    EXPECT_EQ(MaskWith(path, "abc xyz").text, "*** xyz");

    WriteList("xyzw\n");  // another size: seen at the next look, not before
    now += 0.9;
    EXPECT_EQ(MaskWith(path, "abc xyzw").text, "*** xyzw");
    EXPECT_EQ(MaskWith(path, "abc xyzw", Load::EveryCall).text, "abc ****");
    // The clock is now at 101.1 and the first look was at 100, so the file is checked again. Its
    // size went from 4 to 5 bytes, which brings in the new list.
    now += 0.2;
    EXPECT_EQ(MaskWith(path, "abc xyzw").text, "abc ****");

    // Same size, same mtime: the cached table is served.
    WriteList("abcd\n");
    fs::last_write_time(path, first);
    now += 5;
    EXPECT_EQ(MaskWith(path, "abcd").text, "****");
    // Again 5 bytes, and the time stamp is set back to first, so the look finds no difference. The
    // file now says xyzw, yet abcd is still what gets masked.
    WriteList("xyzw\n");
    fs::last_write_time(path, first);
    now += 5;
    EXPECT_EQ(MaskWith(path, "abcd xyzw").text, "**** xyzw");
    // Only the time stamp moves here, and that alone is enough to have the list read again.
    fs::last_write_time(path, first + std::chrono::seconds(10));
    now += 5;
    EXPECT_EQ(MaskWith(path, "abcd xyzw").text, "abcd ****");

    now -= 60;  // a clock that steps back looks again rather than trusting an old look
    WriteList("abc\n");
    // The clock reads 56.1 and the last look was at 116.1, an age of -60 seconds. A plain test for
    // more than one second would keep the old table until the clock had caught up.
    EXPECT_EQ(MaskWith(path, "abc").text, "***");
}

TEST_F(FilterTest, CacheForgetsADeletedListAndTakesItBack) {
    const std::string path = WriteList("abc\n");
    EXPECT_EQ(MaskWith(path, "abc").text, "***");
    fs::remove(path);
    // Moves past the one-second interval; before that the cached table would still be served
    // although the file is gone.
    now += 2;
    EXPECT_THROW(MaskWith(path, "abc"), eng::ResourceError);
    EXPECT_TRUE(log->Contains("BaokCK.txt", eng::LogLevel::Error));
    WriteList("abc\n");
    // The refusal is cached as well, so the restored file is noticed only at the next look.
    now += 2;
    EXPECT_EQ(MaskWith(path, "abc").text, "***");
}

TEST_F(FilterTest, BadListsGetOneErrorLineAndASafeFallback) {
    // The line break and ab add 3 bytes, so big is exactly kMaxListBytes long and is still read:
    // its long line is dropped and ab works. tooBig is 3 bytes over, and the whole list is
    // refused.
    const std::string big = std::string(FilterHelper::kMaxListBytes - 3, 'q') + "\nab";
    const std::string tooBig = std::string(FilterHelper::kMaxListBytes, 'q') + "\nab";
    // A list with some bad lines keeps its good ones, and one without usable words masks nothing;
    // binary data and oversized files are refused. The binary case passes its length of 7, because
    // a string built from the bare literal would end at the \0 after ab.
    const struct {
        std::string name, list;
        bool refused;        // Filter ends with a ResourceError; else it masks what is left
        std::string masked;  // of "ab xy"
        std::string error;
    } cases[] = {
        {"empty", "", false, "ab xy", "holds no words"},
        {"blank", "\xEF\xBB\xBF\r\n\n\r", false, "ab xy", "holds no words"},
        {"broken", "\xC3\nab\n\xE4\xB8\n\xFF\xFExy", false, "** xy", "3 lines not UTF-8"},
        {"long", std::string(200, 'x') + "\nab\n", false, "** xy", "1 longer than 100"},
        {"onlyLong", std::string(300000, 'x'), false, "ab xy", "holds no words"},
        {"binary", std::string("ab\0\x01\x02xy", 7), true, "", "not text"},
        {"nearLimit", big, false, "** xy", "longer than"},
        {"overLimit", tooBig, true, "", "larger than"},
    };
    for (const auto& c : cases) {
        for (const Load load : {Load::Cached, Load::EveryCall}) {
            // Each mode has to log its own line, so what the cached run logged must not count for
            // the second run.
            log->Clear();
            const std::string path = WriteList(c.list, c.name + ".txt");
            FilterHelper filter(path, load);
            filter.SourctText(u"ab xy");
            if (c.refused) {
                try {
                    filter.Filter(u'*');
                    ADD_FAILURE() << c.name << " was not refused";
                } catch (const eng::ResourceError& error) {
                    EXPECT_NE(std::string(error.what()).find(c.name + ".txt"), std::string::npos) << error.what();
                }
            } else {
                EXPECT_EQ(Utf16ToUtf8(filter.Filter(u'*')), c.masked) << c.name;
            }
            const auto lines = log->Lines();
            // Must be an ASSERT, because lines[0] is read next and needs an element to exist.
            ASSERT_EQ(lines.size(), 1u) << c.name;
            EXPECT_EQ(lines[0].level, eng::LogLevel::Error);
            EXPECT_NE(lines[0].text.find(c.error), std::string::npos) << lines[0].text;
            EXPECT_NE(lines[0].text.find(c.name + ".txt"), std::string::npos) << lines[0].text;
        }
    }
}

// Eight entries go in and six count: the second ab and the empty word are dropped. A group stores
// what follows the first letter, so the word a becomes an empty remainder, which sorts first, and
// abc becomes bc.
TEST_F(FilterTest, BucketsListTheirRemaindersInSortedOrder) {
    const WordLexicon table({u"ab", u"a", u"abc", u"ba", u"ac", u"ab", u"", u"b"});
    EXPECT_EQ(table.WordCount(), 6u);
    const auto a = table.Group(u'a');
    ASSERT_TRUE(a);
    ASSERT_EQ(a->Count(), 4u);
    EXPECT_EQ(a->GetWord(0), u"");
    EXPECT_EQ(a->GetWord(1), u"b");
    EXPECT_EQ(a->GetWord(2), u"bc");
    EXPECT_EQ(a->GetWord(3), u"c");
    EXPECT_THROW(a->GetWord(4), std::out_of_range);
    EXPECT_EQ(table.Group(u'b')->GetWord(1), u"a");
    // A letter without words gives an empty result that callers must test for, whereas U+FFFF
    // throws.
    EXPECT_FALSE(table.Group(u'c'));
    EXPECT_THROW(table.Group(0xFFFF), std::out_of_range);
    EXPECT_THROW(WordLexicon({u"ok", u"\uFFFFx"}), std::out_of_range);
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
        // List lines are normalised on loading, so the check has to look at the same form;
        // full-width letters are therefore allowed in the file.
        const std::u16string word = FilterHelper::ToDBC(Utf8ToUtf16(line));
        ASSERT_FALSE(word.empty()) << "empty line " << count + 1;
        for (const char16_t c : word) {
            EXPECT_TRUE(FilterHelper::isCHS(c) || FilterHelper::isNum(c) || FilterHelper::isAlphabet(c))
                << "line " << count + 1 << ": " << line;
        }
        ++count;
    }
    // If the file could not be opened, the loop above would pass without checking a word; this
    // count catches that.
    EXPECT_GE(count, 200u);
}
