// The save code: what it holds reads back the same, whatever the store held within its ranges;
// a code copied wrong is refused or reads the same progress, never another; an import replaces
// the progress whole and one undo brings the old back.
#include <gtest/gtest.h>

#include <climits>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "game/DailySignIn.h"
#include "game/SaveTransfer.h"

namespace {

SaveProgress LongPlayed() {
    SaveProgress p;
    p.coin = 1'234'567;
    p.levels = {15, 9, 4};
    p.raceLevel = 812;
    p.skins = 0b1011'0111;
    p.worn = 5;
    p.signInDay = 6;
    p.signInDate = 20'821;
    p.switches = {0, 1, -1};
    p.leftAt = 1'798'990'000;
    p.offlineGold = 5'080;
    p.unpaidRun = 3'316;
    p.unpaidLost = true;
    return p;
}

SaveProgress Lowest() {
    SaveProgress p;
    p.switches = {0, 0, 0};
    p.leftAt = 0;
    p.signInDay = 1;
    p.signInDate = 0;
    return p;
}

SaveProgress Highest() {
    SaveProgress p;
    p.coin = INT_MAX;
    p.levels = {15, 15, 15};
    p.raceLevel = INT_MAX;
    p.skins = (uint64_t{1} << SaveCode::kMaxSkins) - 1;
    p.worn = SaveCode::kMaxSkins - 1;
    p.signInDay = 7;
    p.signInDate = SaveCode::kLatestDay;
    p.switches = {1, 1, 1};
    p.leftAt = SaveCode::kLatestTime;
    p.offlineGold = INT_MAX;
    p.unpaidRun = INT_MAX;
    p.unpaidLost = true;
    return p;
}

class SaveCodeTest : public ::testing::Test {
protected:
    void SetUp() override { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }
    void TearDown() override { eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore()); }
};

TEST_F(SaveCodeTest, WhatACodeHoldsReadsBackTheSame) {
    const struct {
        const char* name;
        SaveProgress progress;
        size_t longest;  // characters with the dashes
    } cases[] = {{"fresh", SaveProgress{}, 23},
                 {"long played", LongPlayed(), 59},
                 {"lowest", Lowest(), 29},
                 {"every value at its highest, 63 skins", Highest(), 83}};
    for (const auto& c : cases) {
        const std::string code = SaveCode::Encode(c.progress);
        const SaveCode::Read read = SaveCode::Decode(code);
        ASSERT_TRUE(read.progress) << c.name << ": " << read.why;
        EXPECT_EQ(*read.progress, c.progress) << c.name;
        // Short enough for a chat message, in characters that survive copying by hand.
        EXPECT_LE(code.size(), c.longest) << c.name << ": " << code;
        EXPECT_EQ(code.find_first_not_of("23456789ABCDEFGHJKLMNPQRSTUVWXYZ-"), std::string::npos) << code;
        // Through a store and back: what the game writes, it reads as the code said.
        SetUp();
        SaveTransfer::Import(c.progress);
        EXPECT_EQ(SaveTransfer::Read(), c.progress) << c.name;
        EXPECT_EQ(SaveTransfer::ExportCode(), code) << c.name;
    }
}

TEST_F(SaveCodeTest, TheStoreIsReadAsTheGameReadsIt) {
    using eng::PlayerPrefs;
    // Odd stored values: a level past 15 reads 15, negative gold reads 0, a garbled streak none,
    // a switch of 7 its default, a worn skin past the code's ids none.
    PlayerPrefs::SetInt("Coin", -40);
    PlayerPrefs::SetInt("speed_up_level", 22);
    PlayerPrefs::SetInt("gold_level", 0);
    PlayerPrefs::SetString(DailySignIn::kDateKey, "someday");
    PlayerPrefs::SetInt(DailySignIn::kDayKey, 3);
    PlayerPrefs::SetInt("Music", 7);
    PlayerPrefs::SetInt("Skin_Index", 99);
    PlayerPrefs::SetInt("skin2", 1);
    PlayerPrefs::SetInt("skin3", -1);
    PlayerPrefs::SetInt("skin02", 1);  // not a key the shop writes
    PlayerPrefs::SetString("offline_left_at", "yesterday");
    PlayerPrefs::SetInt("run_gold_unpaid_lost", 1);  // without gold: nothing owed
    eng::ScopedLogCapture log;
    const SaveProgress p = SaveTransfer::Read();
    EXPECT_EQ(p.coin, 0);
    EXPECT_EQ(p.levels, (std::array<int, 3>{15, 1, 1}));
    EXPECT_EQ(p.signInDay, 0);
    EXPECT_EQ(p.switches[0], -1);
    EXPECT_EQ(p.worn, -1);
    EXPECT_EQ(p.skins, uint64_t{1} << 2);
    EXPECT_FALSE(p.leftAt);
    EXPECT_FALSE(p.unpaidLost);
    EXPECT_TRUE(SaveCode::Decode(SaveCode::Encode(p)).progress) << "every code the game writes reads";
}

TEST_F(SaveCodeTest, ACharacterChangedAnywhereIsRefusedOrReadsTheSameProgress) {
    for (const SaveProgress& progress : {LongPlayed(), SaveProgress{}}) {
        const std::string code = SaveCode::Encode(progress);
        size_t refused = 0, same = 0;
        for (size_t i = 0; i < code.size(); ++i)
            for (int b = 0; b < 256; ++b) {
                if (static_cast<char>(b) == code[i]) continue;
                std::string changed = code;
                changed[i] = static_cast<char>(b);
                const SaveCode::Read read = SaveCode::Decode(changed);
                if (!read.progress) {
                    ++refused;
                    continue;
                }
                ++same;
                ASSERT_EQ(*read.progress, progress) << "byte " << i << " as " << b << ": " << changed;
            }
        // Lower case, and a dash or a space that only moves a group's border, read the same.
        EXPECT_GT(same, 0u);
        EXPECT_GT(refused, code.size() * 200);
    }
}

TEST_F(SaveCodeTest, CodesCopiedWrongAreRefusedAndCopyingsHarmlessChangesAreNot) {
    const std::string code = SaveCode::Encode(LongPlayed());
    // Full width, as a chat app or an input method in full-width mode writes it.
    std::string wide;
    for (const char c : code) {
        const char32_t cp = c == '-' ? U'－' : static_cast<char32_t>(c) + 0xFEE0;
        wide += static_cast<char>(0xE0 | (cp >> 12));
        wide += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        wide += static_cast<char>(0x80 | (cp & 0x3F));
    }
    std::string lower;
    for (const char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"as shown", code, true},
        {"around spaces and line breaks", "  \n" + code.substr(0, 17) + "\r\n" + code.substr(17) + " \t", true},
        {"lower case", lower, true},
        {"full width", wide, true},
        {"in a sentence", "我的存档码：" + code, false},
        {"empty", "", false},
        {"only white space", " \n\t　", false},
        {"a zero for an O", code.substr(0, 7) + "0" + code.substr(8), false},
        {"a one for an l", code.substr(0, 7) + "1" + code.substr(8), false},
        {"cut by one", code.substr(0, code.size() - 1), false},
        {"one too many", code + "A", false},
        {"two codes", code + code, false},
        {"not UTF-8", code + "\xff", false},
    };
    for (const auto& c : cases) {
        const SaveCode::Read read = SaveCode::Decode(c.text);
        EXPECT_EQ(read.progress.has_value(), c.reads) << c.name << ": " << read.why;
        if (read.progress) {
            EXPECT_EQ(*read.progress, LongPlayed()) << c.name;
        }
    }
    for (size_t n = 0; n < code.size(); ++n) EXPECT_FALSE(SaveCode::Decode(code.substr(0, n)).progress) << n;
}

TEST_F(SaveCodeTest, ANewerVersionOrAValueOutOfRangeIsRefusedSayingWhy) {
    // The version is the first character: "3" is version 1.
    const std::string code = SaveCode::Encode(SaveProgress{});
    ASSERT_EQ(code[0], '3');
    const SaveCode::Read newer = SaveCode::Decode("4" + code.substr(1));
    EXPECT_FALSE(newer.progress);
    EXPECT_NE(newer.why.find("newer version"), std::string::npos) << newer.why;
    EXPECT_FALSE(SaveCode::Decode("2" + code.substr(1)).progress);

    // A code whose checksum holds but whose values the store would not take.
    const struct {
        const char* name;
        void (*spoil)(SaveProgress&);
    } cases[] = {
        {"level 0", [](SaveProgress& p) { p.levels[1] = 0; }},
        {"a sign-in past the year 2999",
         [](SaveProgress& p) {
             p.signInDay = 1;
             p.signInDate = SaveCode::kLatestDay + 1;
         }},
        {"a leave time past the year 3000", [](SaveProgress& p) { p.leftAt = SaveCode::kLatestTime + 1; }},
        {"a lost run with no gold", [](SaveProgress& p) { p.unpaidLost = true; }},
    };
    for (const auto& c : cases) {
        SaveProgress p;
        c.spoil(p);
        const SaveCode::Read read = SaveCode::Decode(SaveCode::Encode(p));
        EXPECT_FALSE(read.progress) << c.name;
        EXPECT_NE(read.why.find("it holds"), std::string::npos) << c.name << ": " << read.why;
    }
}

TEST_F(SaveCodeTest, AnImportReplacesTheProgressAndOneUndoBringsTheOldBack) {
    using eng::PlayerPrefs;
    PlayerPrefs::SetInt("Coin", 900);
    PlayerPrefs::SetInt("speed_up_level", 3);
    PlayerPrefs::SetInt("skin0", 1);
    PlayerPrefs::SetInt("skin3", 1);
    PlayerPrefs::SetInt("Skin_Index", 3);
    PlayerPrefs::SetString(DailySignIn::kDateKey, "2027-01-02");
    PlayerPrefs::SetInt(DailySignIn::kDayKey, 2);
    PlayerPrefs::SetString(DailySignIn::kPaidKey, "710,1065");
    PlayerPrefs::SetString("player_name", "飞球手");
    PlayerPrefs::SetInt("channel_consent", 1);
    const SaveProgress before = SaveTransfer::Read();
    EXPECT_FALSE(SaveTransfer::KeptAside());

    SaveTransfer::Import(LongPlayed());
    EXPECT_EQ(SaveTransfer::Read(), LongPlayed());
    EXPECT_EQ(PlayerPrefs::GetInt("skin3", -1), -1) << "a skin the code does not hold is not kept";
    EXPECT_FALSE(PlayerPrefs::HasKey(DailySignIn::kPaidKey));
    // What is not progress stays as it was.
    EXPECT_EQ(PlayerPrefs::GetString("player_name", ""), "飞球手");
    EXPECT_EQ(PlayerPrefs::GetInt("channel_consent", 0), 1);
    ASSERT_TRUE(SaveTransfer::KeptAside());
    EXPECT_EQ(*SaveTransfer::KeptAside(), before);

    ASSERT_TRUE(SaveTransfer::Undo());
    EXPECT_EQ(SaveTransfer::Read(), before);
    EXPECT_EQ(PlayerPrefs::GetString(DailySignIn::kPaidKey, ""), "710,1065");
    EXPECT_EQ(PlayerPrefs::GetInt("skin3", -1), 1);
    EXPECT_FALSE(SaveTransfer::KeptAside());
    EXPECT_FALSE(SaveTransfer::Undo()) << "one undo";
    EXPECT_EQ(SaveTransfer::Read(), before);
}

TEST_F(SaveCodeTest, AKeptProgressThatCannotBeReadIsNoUndo) {
    eng::PlayerPrefs::SetInt("Coin", 50);
    eng::PlayerPrefs::SetString(SaveTransfer::kUndoKey, "garbage\n1,2");
    eng::ScopedLogCapture log;
    EXPECT_FALSE(SaveTransfer::KeptAside());
    EXPECT_FALSE(SaveTransfer::Undo());
    EXPECT_EQ(eng::PlayerPrefs::GetInt("Coin", 0), 50);
    EXPECT_TRUE(log->Contains("nothing to undo", eng::LogLevel::Error));
}

}  // namespace
