/*
 * Feeds short table texts to AwardValue's parser and compares the rows it fills with the expected
 * level, mutli and gold. The caller supplies the list already filled, and the parser overwrites
 * rows in place, so a row that was refused or not reached still shows its starting value. The
 * tests start from -1 rows to see what was written, or from the built-in table to see what
 * survives bad input. A log capture must exist before the call whose errors it checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "game/AwardValue.h"

namespace {

// The texts parsed into these rows hold no -1, so a row still at -1 was not written.
std::vector<AwardLevel> Blank(int rows) { return std::vector<AwardLevel>(rows, AwardLevel(-1, -1, -1)); }

void ExpectRow(const AwardLevel& row, int level, int mutli, int gold) {
    EXPECT_EQ(row.level, level);
    EXPECT_EQ(row.mutli, mutli);
    EXPECT_EQ(row.gold, gold);
}

TEST(AwardTable, LineEndsAndTrailingBreaksReadAlike) {
    const char* texts[] = {
        "1,1,0\n2,2,600\n3,3,6000",
        "1,1,0\n2,2,600\n3,3,6000\n\n\n",
        "1,1,0\r\n2,2,600\r\n3,3,6000\r\n",
        " 1 , 1 , 0 \n+2,2,600\t\n3,3,6000,extra,columns",
    };
    // All four texts must give the same three rows: blanks, tabs and a plus sign around a number
    // are skipped, and columns after the third are ignored. The fourth row stays at -1, so
    // trailing breaks do not count as rows.
    for (const char* text : texts) {
        auto rows = Blank(4);
        EXPECT_EQ(AwardValue::ParseTable(text, rows, "t"), 3) << text;
        ExpectRow(rows[0], 1, 1, 0);
        ExpectRow(rows[1], 2, 2, 600);
        ExpectRow(rows[2], 3, 3, 6000);
        ExpectRow(rows[3], -1, -1, -1);
    }
}

TEST(AwardTable, EmptyLineEndsTheTableAndRowsStayWithinTheList) {
    auto rows = Blank(3);
    AwardValue::ParseTable("1,1,0\n\n3,3,3", rows, "t");
    ExpectRow(rows[1], -1, -1, -1);

    rows = Blank(2);
    // Four lines meet a list of two: reading stops at the list's size, returns 2 and does not grow
    // the list.
    EXPECT_EQ(AwardValue::ParseTable("1,1,1\n2,2,2\n3,3,3\n4,4,4", rows, "t"), 2);
    EXPECT_EQ(rows.size(), 2u);

    // A line holding only a CR is not empty: it is a malformed row, and reading goes on.
    rows = Blank(3);
    eng::ScopedLogCapture log;
    // Rows are placed by line position, not by how many were good: the bad second line uses up row
    // 1, so 3,3,3 lands in row 2.
    AwardValue::ParseTable("1,1,1\n\r\n3,3,3", rows, "t");
    ExpectRow(rows[1], -1, -1, -1);
    ExpectRow(rows[2], 3, 3, 3);
}

TEST(AwardTable, MalformedRowsKeepTheirValuesAndAreLogged) {
    // In order: a column too few, a word for a number, characters after a number, an empty column,
    // and a value above the int limit of 2147483647.
    const char* bad[] = {"1,2", "a,1,1", "1,1,1x", "1,,1", "1,1,99999999999"};
    for (const char* line : bad) {
        auto rows = Blank(2);
        eng::ScopedLogCapture log;
        AwardValue::ParseTable(std::string(line) + "\n5,6,7", rows, "datas/Bad");
        // One bad column refuses the whole row, so even the valid 1 at the start of "1,2" is not
        // stored.
        ExpectRow(rows[0], -1, -1, -1);
        ExpectRow(rows[1], 5, 6, 7);
        EXPECT_TRUE(log->Contains("datas/Bad", eng::LogLevel::Error)) << line;
    }
}

TEST(AwardTable, MissingResourceKeepsBuiltInRows) {
    AwardValue award;
    eng::ScopedLogCapture log;
    award.ImportData("datas/NoSuchTable", award.affixedGolds);
    ASSERT_EQ(award.affixedGolds.size(), 16u);
    EXPECT_TRUE(log->Contains("datas/NoSuchTable", eng::LogLevel::Error));
    // The rows come from the AwardValue constructor and the failed import leaves them alone: mutli
    // runs from 1 to 16, and gold starts at 0 and rises strictly.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(award.affixedGolds[i].mutli, i + 1);
    EXPECT_EQ(award.affixedGolds[0].gold, 0);
    for (int i = 1; i < 16; ++i) EXPECT_GT(award.affixedGolds[i].gold, award.affixedGolds[i - 1].gold);
}

TEST(AwardTable, ShippedTablesHoldSixteenRows) {
    AwardValue award;
    eng::ScopedLogCapture log;
    for (const char* name : {"datas/AffixedGolds", "datas/UnAffixedData", "datas/AnnuluData"}) {
        // Starting from -1 rows keeps the built-in values from passing for ones read from the
        // resource.
        auto rows = Blank(16);
        award.ImportData(name, rows);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(rows[i].level, i + 1) << name;
    }
    EXPECT_EQ(log->Lines().size(), 0u);
}

// A negative price would pay the player for a level; an empty table would make every level free.
TEST(AwardTable, NegativePricesAndEmptyTablesAreRefusedAloud) {
    const auto builtIn = AwardValue::DefaultTable();
    for (const char* text : {"1,1,0\n2,2,-600\n3,3,-2147483648", "", "\n\n"}) {
        auto rows = builtIn;
        eng::ScopedLogCapture log;
        AwardValue::ParseTable(text, rows, "datas/AffixedGolds");
        // Row 0 is left out because the first text sets it validly; rows 1 and 2 must keep their
        // built-in prices in all three cases.
        ExpectRow(rows[1], builtIn[1].level, builtIn[1].mutli, builtIn[1].gold);
        ExpectRow(rows[2], builtIn[2].level, builtIn[2].mutli, builtIn[2].gold);
        EXPECT_TRUE(log->Contains("datas/AffixedGolds", eng::LogLevel::Error)) << text;
    }
    auto rows = builtIn;
    eng::ScopedLogCapture log;
    AwardValue::ParseTable("1,1,0\n2,2,-600", rows, "datas/AffixedGolds");
    EXPECT_TRUE(log->Contains("datas/AffixedGolds line 1 has a negative price -600", eng::LogLevel::Error));
}

TEST(AwardTable, RowClampsOddIndexes) {
    const auto table = AwardValue::DefaultTable();
    // An index below the table reads the first row and one beyond it the last, so -1 gives level 1
    // and 99 gives level 16.
    EXPECT_EQ(AwardValue::Row(table, -1).level, 1);
    EXPECT_EQ(AwardValue::Row(table, 99).level, 16);
    // An empty table reads the built-in rows: never a free level.
    EXPECT_EQ(AwardValue::Row({}, 3).gold, table[3].gold);
}

}  // namespace
