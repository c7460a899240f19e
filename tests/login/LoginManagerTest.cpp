/*
 * Checks how the login manager reads its name list, draws names for the runners, and carries the
 * player through the login panel. The first group works on a bare LoginManager component, feeding
 * it lists written into a private copy of the assets. The second group loads the whole game, ticks
 * once so the panel is up, then types, confirms or reloads, and reads the outcome from the field,
 * the stored preferences and the captured log. Preferences, platform, clock and world are shared
 * state, so a test that loops over cases resets the world before each load.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>

#include "login/FilterHelper.h"
#include "tests/shop/GameSceneFixture.h"

namespace {

class NameListTest : public GameSceneFixture {
protected:
    // A name list resource of its own, in a copy of the assets.
    void WriteNames(const std::string& text) {
        // The assets are copied at the first write only; later writes in the same test replace the
        // list inside that copy.
        if (dir_.empty()) dir_ = CopyAssets();
        // Binary mode keeps \r\n and NUL bytes exactly as the case spells them. The temporary
        // stream closes at the end of the statement, so the list is on disk before anything
        // imports it.
        std::ofstream(dir_ / "resources/datas/player_name.txt", std::ios::binary | std::ios::trunc) << text;
    }
    // The vector starts with one entry, so a result beginning with "kept" proves that ImportData
    // appends and does not clear what the caller already had.
    static std::vector<std::string> Import(const std::string& resource) {
        auto& manager = World().CreateObject("names").AddComponent<LoginManager>();
        std::vector<std::string> names{"kept"};
        manager.ImportData(resource, names);
        return names;
    }
    std::filesystem::path dir_;
};

TEST_F(NameListTest, FormatTrimsLinesAndStopsAtTheFirstEmptyOne) {
    eng::ScopedLogCapture quiet;
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Only a line with no characters at all ends the list: "甲\n\n乙\n丙" gives just 甲. A line of
    // spaces, or a lone \r, is trimmed to an empty name and reading goes on to 乙. Whitespace at
    // the very end adds nothing, so the \r\n\r\n after 丙 leaves no empty name behind.
    const Case cases[] = {
        {"甲\n乙\n丙", {"kept", "甲", "乙", "丙"}},
        {"甲\r\n乙 \t\r\n丙\r\n\r\n", {"kept", "甲", "乙", "丙"}},
        {"甲\n   \n乙", {"kept", "甲", "", "乙"}},
        {"甲\n\n乙\n丙", {"kept", "甲"}},
        {"甲\n\r\n乙", {"kept", "甲", "", "乙"}},
        {"", {"kept"}},
        {"\n\n\n", {"kept"}},
    };
    for (const auto& c : cases) {
        WriteNames(c.text);
        EXPECT_EQ(Import("datas/player_name"), c.names) << c.text;
    }
    EXPECT_THROW(Import("datas/no_such_list"), eng::ResourceError);
}

// Names go on labels: lines that are not text are left out, and the file gets one error line.
TEST_F(NameListTest, GarbageIsLeftOutWithOneErrorLine) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::vector<std::string> names;
        const char* says;
    };
    const Case cases[] = {
        {"甲\n\xFF\xFE\n乙",
         {"kept", "甲", "乙"},
         "1 of 3 lines are not text and were left out (line 2: not UTF-8 at byte 0)"},
        {"甲\nbin\0ary\n乙"s, {"kept", "甲", "乙"}, "line 2: control character 0x00 at byte 3"},
        {"\xC0\xAF\n\xED\xA0\x80\n\xE4\xB8\n丙", {"kept", "丙"}, "3 of 4 lines"},  // overlong, surrogate, cut short
        {"\x89PNG\r\n\x1A\n\0\0\x01"s, {"kept"}, "no names are left"},
        {"", {"kept"}, "holds no names"},
        {" \t\r\n", {"kept"}, "holds no names"},
    };
    for (const auto& c : cases) {
        WriteNames(c.text);
        auto& manager = World().CreateObject("names").AddComponent<LoginManager>();
        std::vector<std::string> names{"kept"};
        eng::ScopedLogCapture log;
        manager.ImportData("datas/player_name", names);
        EXPECT_EQ(names, c.names) << c.says;
        std::vector<eng::LogLine> lines = log->Lines();
        // Lines of other levels may be logged as well; the rule is one error per import, however
        // many lines were bad.
        std::erase_if(lines, [](const eng::LogLine& l) { return l.level != eng::LogLevel::Error; });
        ASSERT_EQ(lines.size(), 1u) << c.says;
        EXPECT_NE(lines[0].text.find("name list datas/player_name"), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
    }
    // Far more than a name list: refused unread, like a missing one.
    WriteNames("");
    // The file grows from nothing to 1,048,576 bytes. Bad content alone does not throw, as the
    // cases above show, so the exception has to come from the size, and its message is checked to
    // be sure.
    std::filesystem::resize_file(dir_ / "resources/datas/player_name.txt", 1u << 20);
    try {
        Import("datas/player_name");
        ADD_FAILURE() << "read a 1 MB name list";
    } catch (const eng::ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST_F(NameListTest, DrawsAreDistinctAndNeverZeroOrTheTop) {
    for (int round = 0; round < 50; ++round) {
        // Between 0 and 11 with both ends left out there are exactly ten values. Drawing ten must
        // therefore use up 1 to 10 in every round, and a repeat or a stray end value shows at
        // once.
        const auto values = LoginManager::UseHashTableToNonRepeatedRandom(10, 0, 11);
        ASSERT_EQ(values.size(), 10u);
        const std::set<int> distinct(values.begin(), values.end());
        EXPECT_EQ(distinct.size(), 10u);
        EXPECT_EQ(*distinct.begin(), 1);
        EXPECT_EQ(*distinct.rbegin(), 10);
    }
    // The lower bound itself can be drawn unless it is zero: from -2 up to 2 the candidates are
    // -2, -1 and 1, with 0 and the top left out. Asking for three takes them all.
    const auto shifted = LoginManager::UseHashTableToNonRepeatedRandom(3, -2, 2);
    EXPECT_EQ(std::set<int>(shifted.begin(), shifted.end()), (std::set<int>{-2, -1, 1}));
}

TEST_F(NameListTest, TooNarrowARangeReturnsWhatItHoldsInsteadOfDrawingForEver) {
    struct Case {
        int length, minValue, maxValue;
        std::set<int> values;
    };
    // Equal or reversed bounds hold nothing and give an empty result. Asking for ten from 0 to 5
    // returns the four values 1 to 4, and -1 to 1 holds only -1. Each shortfall logs exactly one
    // line.
    const Case cases[] = {{1, 0, 1, {}}, {1, 0, 0, {}}, {1, 0, -1, {}}, {10, 0, 5, {1, 2, 3, 4}}, {3, -1, 1, {-1}}};
    for (const auto& c : cases) {
        eng::ScopedLogCapture log;
        const auto values = LoginManager::UseHashTableToNonRepeatedRandom(c.length, c.minValue, c.maxValue);
        EXPECT_EQ(std::set<int>(values.begin(), values.end()), c.values);
        // The set comparison above would hide repeats; comparing the sizes brings them out.
        EXPECT_EQ(values.size(), c.values.size());
        EXPECT_EQ(log->Lines().size(), 1u);
    }
    EXPECT_TRUE(LoginManager::UseHashTableToNonRepeatedRandom(0, 0, 5).empty());
}

TEST_F(NameListTest, RunnersGetTenNamesNeverTheFirstOrLast) {
    auto& manager = World().CreateObject("names").AddComponent<LoginManager>();
    // Twelve names are the fewest that give ten runners distinct names once the first and last are
    // excluded: indices 1 to 10 are all used.
    for (int i = 0; i < 12; ++i) manager.nameList.push_back("n" + std::to_string(i));
    for (int round = 0; round < 30; ++round) {
        const auto names = manager.GetOtherNameList();
        ASSERT_EQ(names.size(), 10u);
        const std::set<std::string> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), 10u);
        EXPECT_FALSE(distinct.count("n0"));
        EXPECT_FALSE(distinct.count("n11"));
    }
}

TEST_F(NameListTest, ShortListsStillNameEveryRunner) {
    auto& manager = World().CreateObject("names").AddComponent<LoginManager>();
    struct Case {
        std::vector<std::string> list;
        std::set<std::string> allowed;
    };
    // Ten names come back even when there are fewer to choose from, so they repeat. Five entries
    // still leave out the first and last; with two or one nothing lies between the ends, and the
    // whole list is allowed.
    const Case cases[] = {
        {{"a", "b", "c", "d", "e"}, {"b", "c", "d"}},
        {{"a", "b"}, {"a", "b"}},
        {{"a"}, {"a"}},
    };
    for (const auto& c : cases) {
        eng::ScopedLogCapture log;
        manager.nameList = c.list;
        const auto names = manager.GetOtherNameList();
        ASSERT_EQ(names.size(), 10u);
        for (const auto& n : names) EXPECT_TRUE(c.allowed.count(n)) << n;
        EXPECT_FALSE(log->Lines().empty());
    }
    eng::ScopedLogCapture log;
    // An empty list is the one case without ten names: the result is empty too, and an error is
    // logged.
    manager.nameList.clear();
    EXPECT_TRUE(manager.GetOtherNameList().empty());
    EXPECT_TRUE(log->Contains("empty", eng::LogLevel::Error));
}

// Whole-game runs of the login panel.
class LoginTest : public NameListTest {
protected:
    static eng::InputField& Field() {
        // The lookup includes inactive objects because the field is also read after the panel has
        // been hidden.
        return *World().FindIncludingInactive("NameField")->GetComponent<eng::InputField>();
    }
    static std::vector<std::string> ShippedNames() {
        std::vector<std::string> names;
        World().CreateObject("reader").AddComponent<LoginManager>().ImportData("datas/player_name", names);
        return names;
    }
};

TEST_F(LoginTest, TheStartScreenShowsTheAgeNoteOnThePhoneAndInTheBrowserOnly) {
    const std::pair<eng::PlatformKind, bool> cases[] = {
        {eng::PlatformKind::AndroidDevice, true},
        {eng::PlatformKind::Web, true},
        {eng::PlatformKind::Desktop, false},
        {eng::PlatformKind::DesktopDevelopment, false},
    };
    for (const auto& [platform, shown] : cases) {
        // The platform is set on a fresh world before the game loads, so that each load builds its
        // start screen for that platform.
        ResetWorld();
        eng::Platform::Set(platform);
        LoadGame();
        World().Tick();
        // On desktop the note exists but is inactive, so it has to be looked up with inactive
        // objects included.
        const eng::GameObject* note = World().FindIncludingInactive("AgeNote");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->activeInHierarchy(), shown) << static_cast<int>(platform);
        ASSERT_NE(note->parent(), nullptr);
        EXPECT_EQ(note->parent()->name(), "Dialog");
        ASSERT_NE(note->parent()->parent(), nullptr);
        EXPECT_EQ(note->parent()->parent()->name(), "LoginPanel");
        const auto* label = note->GetComponentInChildren<eng::Label>(true);
        ASSERT_NE(label, nullptr);
        EXPECT_NE(label->text.find("适龄提示：8+"), std::string::npos);
    }
    // The platform is global and would otherwise stay set for the tests that run after this one.
    eng::Platform::Set(eng::PlatformKind::Desktop);
}

TEST_F(LoginTest, FirstLaunchOffersAMiddleNameAndConfirmingRecordsTheLogin) {
    const auto shipped = ShippedNames();
    ASSERT_GE(shipped.size(), 12u);
    LoadGame();
    World().Tick();
    ASSERT_TRUE(Shown("LoginPanel"));
    const std::string offered = Field().text();
    const auto at = std::find(shipped.begin(), shipped.end(), offered);
    ASSERT_NE(at, shipped.end()) << offered;
    EXPECT_NE(at, shipped.begin());
    EXPECT_NE(at, shipped.end() - 1);
    const auto& left = LoginManager::Instance->nameList;
    // The offered name is taken out of the list so that no runner can be given that entry as well.
    // Comparing counts, instead of expecting the name to be gone, allows for a list that holds it
    // twice.
    EXPECT_EQ(left.size(), shipped.size() - 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), offered), std::count(shipped.begin(), shipped.end(), offered) - 1);

    // Whatever name was offered, confirming stores 玩家. The flag becomes 1 and keeps the panel
    // hidden across a reload; quitting sets it to -1.
    ConfirmLogin();
    EXPECT_FALSE(Shown("LoginPanel"));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("fly_gaming", 0), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetString("player_name", ""), "玩家");
    ASSERT_NE(GameManager::_gameManager, nullptr);
    EXPECT_EQ(GameManager::_gameManager->PlayerName, "玩家");

    Reload();
    EXPECT_FALSE(Shown("LoginPanel"));
    EXPECT_EQ(Field().text(), "玩家");

    World().Quit();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("fly_gaming", 0), -1);
}

TEST_F(LoginTest, ReloadsKeepOneManagerNotOnePerRun) {
    LoadGame();
    World().Tick();
    ConfirmLogin();
    for (int i = 0; i < 5; ++i) Reload();
    size_t managers = 0;
    // Inactive objects are searched too, so a manager left behind in a hidden branch would still
    // be counted.
    for (const auto& root : World().roots()) managers += root->GetComponentsInChildren<LoginManager>(true).size();
    EXPECT_EQ(managers, 1u);
    ASSERT_NE(LoginManager::Instance, nullptr);
    EXPECT_TRUE(LoginManager::Instance->userInput) << "the live manager is the new scene's";
}

TEST_F(LoginTest, TypedListedWordsAreMaskedInTheField) {
    // A stored name replaces the random offer, which gives the field a known starting text.
    eng::PlayerPrefs::SetString("player_name", "球");
    LoadGame();
    World().Tick();
    EXPECT_EQ(Field().text(), "球");
    Tap("Canvas/LoginPanel/Dialog/NameField");
    ASSERT_EQ(eng::EventSystem::focusedField(), &Field());
    Field().Type("官");
    EXPECT_EQ(Field().text(), "球官");
    // 官 alone is not a listed word and stays; 方 completes 官方 and both turn into stars. The next
    // input is three characters with its space, hence five stars in total.
    Field().Type("方");
    EXPECT_EQ(Field().text(), "球**");
    Field().Type("客 服");
    EXPECT_EQ(Field().text(), "球*****") << "separators inside a word go with it";

    // The typed name is only filtered; what is kept is always the same.
    ConfirmLogin();
    EXPECT_EQ(eng::PlayerPrefs::GetString("player_name", ""), "玩家");
}

TEST_F(LoginTest, FilterFailuresLeaveTheTypedText) {
    eng::PlayerPrefs::SetString("player_name", "球");
    LoadGame();
    World().Tick();
    eng::ScopedLogCapture log;
    Field().Type("\xEF\xBF\xBF");  // U+FFFF has no slot in the word table
    EXPECT_EQ(Field().text(), "球\xEF\xBF\xBF");
    // A failing filter must not lock the player out: the error is logged, yet the login is
    // recorded and the panel closes.
    ConfirmLogin();
    EXPECT_TRUE(log->Contains("报错："));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("fly_gaming", 0), 1);
    EXPECT_FALSE(Shown("LoginPanel"));
}

TEST_F(LoginTest, UnusableWordListLeavesTheNameUnmaskedAndTheConfirmationSaysWhy) {
    const struct {
        const char* name;
        std::string list;
        bool remove;
    } cases[] = {
        {"missing", "", true},
        {"binary", std::string("客服\0官方", 13), false},
        {"huge", std::string(FilterHelper::kMaxListBytes + 1, 'q'), false},
    };
    // Each case rewrites the same list, which the filter looks at no more than once a second.
    double skipped = 0;
    // Real time plus an offset that grows by ten seconds per case, so each case gets past the
    // one-second limit without waiting. The lambda holds a reference to the local offset, so the
    // source has to be taken out again before the test returns.
    eng::Time::SetRealtimeSource([&skipped] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() + skipped;
    });
    for (const auto& c : cases) {
        skipped += 10;
        ResetWorld();
        const auto dir = CopyAssets();
        const auto list = dir / "package" / "BaokCK.txt";
        if (c.remove)
            std::filesystem::remove(list);
        else
            std::ofstream(list, std::ios::binary | std::ios::trunc) << c.list;
        eng::PlayerPrefs::SetString("player_name", "球");
        LoadGame();
        World().Tick();
        eng::ScopedLogCapture log;
        Field().Type("客服");
        EXPECT_EQ(Field().text(), "球客服") << c.name;
        ConfirmLogin();
        bool said = false;
        for (const auto& line : log->Lines())
            said = said || (line.text.starts_with("报错：") && line.text.find("BaokCK.txt") != std::string::npos);
        EXPECT_TRUE(said) << c.name;
        EXPECT_FALSE(log->Contains("玩家名称：")) << c.name;
        EXPECT_EQ(eng::PlayerPrefs::GetInt("fly_gaming", 0), 1) << c.name;
        EXPECT_FALSE(Shown("LoginPanel")) << c.name;
    }
    eng::Time::SetRealtimeSource({});
}

TEST_F(LoginTest, ShortNameListsOfferWhatTheyHave) {
    struct Case {
        const char* list;
        const char* offered;
        size_t left;
        const char* error;  // nullptr: none
    };
    // With three names only the middle one is offered and two remain. With two or one the first is
    // offered, with an error because nothing lies between the ends. An empty list leaves the field
    // empty.
    const Case cases[] = {{"", "", 0, "holds no names"},
                          {"独苗", "独苗", 0, "cannot draw"},
                          {"老大\n老二", "老大", 1, "cannot draw"},
                          {"甲\n乙\n丙", "乙", 2, nullptr}};
    for (const auto& c : cases) {
        ResetWorld();
        WriteNames(c.list);
        eng::ScopedLogCapture log;
        LoadGame();
        World().Tick();
        EXPECT_EQ(Field().text(), c.offered) << c.list;
        EXPECT_EQ(LoginManager::Instance->nameList.size(), c.left) << c.list;
        if (c.error)
            EXPECT_TRUE(log->Contains(c.error, eng::LogLevel::Error)) << c.list;
        else
            EXPECT_FALSE(log->Contains("name list", eng::LogLevel::Error)) << c.list;
    }
}

TEST_F(LoginTest, MissingNameListKeepsTheFieldAsBuilt) {
    CopyAssets();
    std::filesystem::remove(eng::Resources::Root() / "resources/datas/player_name.txt");
    eng::ScopedLogCapture log;
    LoadGame();
    World().Tick();
    // ImportData throws for a missing list, so the load has to turn that into an error line and
    // carry on with an empty name list.
    EXPECT_TRUE(log->Contains("name list", eng::LogLevel::Error));
    EXPECT_EQ(Field().text(), "");
    EXPECT_TRUE(LoginManager::Instance->nameList.empty());
}

}  // namespace
