// A player's progress through the real executable: login, a purchase, a won and a lost run,
// each read back from the preferences the game kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/Play.h"

namespace {

using e2e::Launch;
using e2e::Player;

const std::string kDebug = "[debug] ";

// The name the login panel offered: what the filter logged first after reading its word list.
std::string OfferedName(const Launch& l) {
    for (size_t i = 0; i + 1 < l.log.size(); ++i)
        if (l.log[i].size() >= 10 && l.log[i].compare(l.log[i].size() - 10, 10, "BaokCK.txt") == 0 &&
            l.log[i + 1].rfind(kDebug, 0) == 0)
            return l.log[i + 1].substr(kDebug.size());
    return "";
}

std::string LoggedAfter(const Launch& l, const std::string& prefix) {
    for (const auto& line : l.log)
        if (line.rfind(kDebug + prefix, 0) == 0) return line.substr(kDebug.size() + prefix.size());
    return "";
}

// The eight amounts of the win ranking, top place first.
std::vector<int> Ranking(const Launch& l) {
    std::vector<int> amounts;
    for (const auto& line : l.log) {
        const std::string head = kDebug + std::to_string(amounts.size()) + ": ";
        if (line.rfind(head, 0) == 0)
            amounts.push_back(std::stoi(line.substr(head.size())));
        else if (amounts.size() < 8)
            amounts.clear();
        if (amounts.size() == 8) break;
    }
    return amounts;
}

std::vector<std::string> NameList() {
    return e2e::Lines(e2e::ReadText(std::filesystem::path(SKIMBALL_ASSETS_DIR) / "resources/datas/player_name.txt"));
}

TEST(Login, FirstLaunchOffersANameMasksListedWordsAndStoresThePlayer) {
    Player p;
    // Leaving unconfirmed keeps no name.
    const Launch left = p.Play(p.Script("login_leave.txt"));
    EXPECT_FALSE(left.Has("player_name"));
    EXPECT_EQ(left.Int("fly_gaming"), -1);
    EXPECT_TRUE(left.ScriptErrors().empty()) << left.ScriptErrors().front();

    const Launch first = p.Play(p.Script("login_confirm.txt"));
    ASSERT_TRUE(first.ScriptErrors().empty()) << first.ScriptErrors().front();
    const std::string offered = OfferedName(first);
    const auto names = NameList();
    ASSERT_GE(names.size(), 3u);
    const auto at = std::find(names.begin(), names.end(), offered);
    ASSERT_NE(at, names.end()) << "the panel offered \"" << offered << "\", not a listed name";
    EXPECT_NE(at, names.begin()) << "the first name is never drawn";
    EXPECT_NE(at, names.end() - 1) << "the last name is never drawn";
    // "官方" is on the word list: typed after the name it comes out as two stars.
    EXPECT_EQ(LoggedAfter(first, "玩家名称："), offered + "**");
    EXPECT_TRUE(first.Logged(kDebug + offered + "**"));
    EXPECT_FALSE(first.Logged("官方"));
    EXPECT_EQ(first.Text("player_name"), "玩家");
    EXPECT_EQ(first.Int("fly_gaming"), -1) << "quitting ends the login";

    // The next launch shows the login panel again, with the stored name.
    const Launch again = p.Play(p.Script("login_leave.txt"));
    EXPECT_EQ(OfferedName(again), "玩家");
    EXPECT_EQ(again.Text("player_name"), "玩家");
}

TEST(Consent, TheChannelWaitsForTheAgreementWhichIsAskedOnce) {
    Player p;
    const std::string kInitLine = "Host InitSDKSuccessful";
    const Launch refused = p.Play(p.Script("consent_decline.txt"));
    EXPECT_TRUE(refused.Logged("不同意《用户协议》和《隐私政策》将无法进行游戏"));
    EXPECT_FALSE(refused.Logged(kInitLine)) << "the channel started without consent";
    EXPECT_FALSE(refused.Has("player_name")) << "the game went on after the refusal";
    EXPECT_FALSE(refused.Has("channel_consent"));

    const Launch agreed = p.Play(p.Script("login_leave.txt"));
    EXPECT_TRUE(agreed.Logged(kInitLine));
    EXPECT_EQ(agreed.Int("channel_consent"), 1);

    const Launch later = p.Play(p.Script("login_leave.txt"));
    EXPECT_TRUE(later.Logged("no consent is being asked"));
    EXPECT_TRUE(later.Logged(kInitLine));
    EXPECT_TRUE(later.ScriptErrors().empty()) << later.ScriptErrors().front();
}

TEST(Menu, BuyingTheSpeedUpLevelCostsTheTablePrice) {
    Player p;
    const auto table =
        e2e::Lines(e2e::ReadText(std::filesystem::path(SKIMBALL_ASSETS_DIR) / "resources/datas/AffixedGolds.txt"));
    ASSERT_GE(table.size(), 2u);
    const int price = std::stoi(table[1].substr(table[1].rfind(',') + 1));  // row 1 buys level 2

    const Launch broke = p.Play(p.Script("buy_speed_up.txt"));
    EXPECT_TRUE(broke.ScriptErrors().empty()) << broke.ScriptErrors().front();
    EXPECT_FALSE(broke.Has("speed_up_level")) << "bought with no gold";
    EXPECT_EQ(broke.Int("Coin"), 0);

    // The game gives no gold away: earn it with the built-in pilot.
    int coin = 0;
    for (int run = 0; run < 3 && coin < price; ++run) {
        const Launch earn = p.Run({"--headless", "--sdk", "sim", "--seed", std::to_string(7 + run), "--autoplay", "1"});
        ASSERT_EQ(earn.status, 0) << earn.command;
        coin = earn.Int("Coin");
    }
    ASSERT_GE(coin, price) << "three pilot runs did not earn the price";

    const Launch bought = p.Play(p.Script("buy_speed_up.txt"));
    EXPECT_TRUE(bought.ScriptErrors().empty()) << bought.ScriptErrors().front();
    EXPECT_EQ(bought.Int("speed_up_level"), 2);
    EXPECT_EQ(bought.Int("Coin"), coin - price);
}

struct Collect {
    const char* script;
    const char* single;
    const char* twice;
    int terrain;  // "switch_terrain" after the collect
    bool win;
};

void PrintTo(const Collect& c, std::ostream* os) { *os << c.script; }

class Settlement : public ::testing::TestWithParam<Collect> {};

// The same run, seeded alike, collected once singly and once doubled after a watched video.
TEST_P(Settlement, CollectPaysTheRunsGoldAndDoubleAfterAVideo) {
    const Collect c = GetParam();
    Player p;
    Launch single = p.Play(p.Script(c.script, {{"@COLLECT@", c.single}}));
    std::filesystem::remove(p.prefs());
    Launch twice = p.Play(p.Script(c.script, {{"@COLLECT@", c.twice}}));
    for (const Launch* l : {&single, &twice}) {
        EXPECT_TRUE(l->ScriptErrors().empty()) << l->ScriptErrors().front();
        EXPECT_EQ(l->Logged("游戏胜利"), c.win);
        EXPECT_EQ(l->Int("switch_terrain"), c.terrain);
        EXPECT_TRUE(l->Has("switch_terrain")) << "the collect never ran";
    }
    const int gold = single.Int("Coin");
    EXPECT_GT(gold, 0) << "a run that pays nothing tests nothing";
    EXPECT_EQ(twice.Int("Coin"), 2 * gold);
    if (c.win) {
        EXPECT_EQ(Ranking(twice), Ranking(single)) << "seeded alike, the two launches flew different runs";
        // The win pays the player's ranked amount times the factor of its place.
        const auto ranks = Ranking(single);
        ASSERT_EQ(ranks.size(), 8u);
        const int factors[8] = {10, 5, 2, 1, 1, 1, 1, 1};
        bool ranked = false;
        for (size_t i = 0; i < 8; ++i) ranked = ranked || ranks[i] * factors[i] == gold;
        EXPECT_TRUE(ranked) << "paid " << gold << ", which no place of the ranking gives";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, Settlement,
                         ::testing::Values(Collect{"win_collect.txt", "WinCollectBtn", "WinCollectx2Btn", 1, true},
                                           Collect{"loss_collect.txt", "OverCollectBtn", "OverCollectx2Btn", 0, false}),
                         [](const auto& info) { return info.param.win ? std::string("Won") : std::string("Lost"); });

}  // namespace

namespace {

// The economy report's pilot buys the cheapest item left while its gold lasts, and wears the best.
TEST(Economy, TheReportPilotBuysTheCheapestFirstAndWearsTheBestSkin) {
    Player p;
    const Launch l = p.Run({"--economy-report", "--autoplay", "2", "--seed", "7"});
    ASSERT_EQ(l.status, 0) << l.command;
    std::string second;
    for (const auto& line : e2e::Lines(l.out))
        if (line.rfind("run 2:", 0) == 0) second = line;
    ASSERT_FALSE(second.empty()) << l.out;
    // The first day's sign-in (710) and the first run's gold buy skins 0 and 1 (60 and 480), then
    // the ring level (530) and, as far as the gold goes, the speed-up (710); the flight-gold level
    // (930) is left.
    EXPECT_TRUE(std::regex_search(second, std::regex("levels [12]/1/2  skins 11000000  worn 1"))) << second;
    EXPECT_NE(second.find("signin 710"), std::string::npos) << second;
}

}  // namespace
