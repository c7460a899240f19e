/*
 * Feeds small texts to ReadSkinData and checks the count it returns, the records it fills and
 * whether anything is logged. Each case starts from records whose numbers are all -1, so a record
 * that the reader must leave alone still shows -1 afterwards. Two tests outside the table cover
 * the line count and the shipped data file.
 */
#include "game/SkinSerial.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

std::vector<SkinSerial> SceneRecords(int n) {
    std::vector<SkinSerial> skins;
    for (int i = 0; i < n; ++i)
        skins.push_back({"skin_icon" + std::to_string(i), -1, -1, -1, "skin" + std::to_string(i)});
    return skins;
}

struct Case {
    const char* name;
    const char* text;
    int records;
    int filled;
    std::vector<std::array<int, 3>> expected;  // price, speed, gold per record; -1 untouched
    // Compared with whether any line at all was captured, so a case left at false also demands
    // silence.
    bool logsError = false;
};

class SkinDataTest : public ::testing::TestWithParam<Case> {};

TEST_P(SkinDataTest, FillsRecordsFromTheText) {
    const Case& c = GetParam();
    eng::ScopedLogCapture log;
    auto skins = SceneRecords(c.records);
    // The result counts records filled, not lines reached: NegativePriceIsRefused gives 1 although
    // the filled record is the second.
    EXPECT_EQ(ReadSkinData(c.text, skins), c.filled);
    // The loop follows expected, not records, so a case needs a row for each record, untouched
    // ones included. More rows than records would index past the end of skins.
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(skins[i].price, c.expected[i][0]) << "record " << i;
        EXPECT_EQ(skins[i].speed, c.expected[i][1]) << "record " << i;
        EXPECT_EQ(skins[i].awardGold, c.expected[i][2]) << "record " << i;
        EXPECT_EQ(skins[i].icon, "skin_icon" + std::to_string(i)) << "scene fields stay";
    }
    EXPECT_EQ(!log->Lines().empty(), c.logsError);
}

// The first line is dropped as a header whatever it holds, and speed is stored 17 lower than
// written: 42 becomes 25. A line that cannot be parsed ends the read, so in NotANumberStopsTheRead
// the good third line is never used. 99999999999 counts as such a line because it does not fit a
// 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Formats, SkinDataTest,
    ::testing::Values(
        Case{"HeaderOnly", "id,price,speed,gold\n", 2, 0, {{-1, -1, -1}, {-1, -1, -1}}, true},
        Case{"EmptyText", "", 1, 0, {{-1, -1, -1}}, true},
        Case{"EmptyHeaderEndsAtOnce", "\n0,5,20,3", 1, 0, {{-1, -1, -1}}, true},
        Case{"SpeedMinusSeventeen", "h\n0,100,42,10\n1,800,44,15", 2, 2, {{100, 25, 10}, {800, 27, 15}}},
        Case{"CarriageReturnsAndSpaces", "h\r\n0, 7 ,18, 2\r\n1,8,19,3 \r\n\r\n", 2, 2, {{7, 1, 2}, {8, 2, 3}}},
        Case{"EmptyLineEndsTheList", "h\n0,1,18,1\n\n2,2,18,2", 3, 1, {{1, 1, 1}, {-1, -1, -1}, {-1, -1, -1}}},
        Case{"MoreLinesThanRecords", "h\n0,1,18,1\n1,2,19,2\n2,3,20,3", 1, 1, {{1, 1, 1}}},
        Case{"FewerLinesThanRecords", "h\n0,1,18,1", 2, 1, {{1, 1, 1}, {-1, -1, -1}}},
        Case{"ExtraColumnsIgnored", "h\n0,1,18,1,stripes,more", 1, 1, {{1, 1, 1}}},
        Case{"NotANumberStopsTheRead",
             "h\n0,1,18,1\n1,cheap,18,1\n2,3,20,3",
             3,
             1,
             {{1, 1, 1}, {-1, -1, -1}, {-1, -1, -1}},
             true},
        Case{"TooFewColumnsStopsTheRead", "h\n0,1,18", 1, 0, {{-1, -1, -1}}, true},
        Case{"OverflowStopsTheRead", "h\n0,99999999999,18,1", 1, 0, {{-1, -1, -1}}, true},
        // A negative price would pay the player: that skin keeps its values, the others are read.
        Case{"NegativePriceIsRefused", "h\n0,-500,18,1\n1,2,19,2", 2, 1, {{-1, -1, -1}, {2, 2, 2}}, true},
        Case{"LowestPriceIsRefused", "h\n0,-2147483648,18,1", 1, 0, {{-1, -1, -1}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Counting follows the reader's rules: the header is left out, a final line break adds nothing,
// and an empty line ends the list, so the second text gives 1 and not 2.
TEST(SkinData, CountsTheSkinLines) {
    EXPECT_EQ(CountSkinLines("h\n0,1,18,1\n1,2,19,2\n"), 2);
    EXPECT_EQ(CountSkinLines("h\n0,1,18,1\n\n1,2,19,2"), 1);
    EXPECT_EQ(CountSkinLines("h\n"), 0);
    EXPECT_EQ(CountSkinLines("\n0,1,18,1"), 0);
}

TEST(SkinData, TheShippedFileFillsEightSkins) {
    auto skins = SceneRecords(8);
    ASSERT_EQ(ReadSkinData(eng::Resources::LoadText("datas/skinData"), skins), 8);
    EXPECT_EQ(skins[0].price, 60);
    EXPECT_EQ(skins[0].speed, 25);
    EXPECT_EQ(skins[0].awardGold, 10);
    // Prices must rise strictly; two skins at the same price fail here.
    for (size_t i = 1; i < skins.size(); ++i) EXPECT_GT(skins[i].price, skins[i - 1].price);
}

}  // namespace
