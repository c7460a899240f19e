// The 7-day sign-in: which day a stored streak offers, what a day pays, when the panel opens, and
// that a claim pays once whatever happens around it.
#include <ctime>

#include "game/DailySignIn.h"
#include "game/OfflineEarningTimer.h"
#include "game/UIInfoModule.h"
#include "tests/game/GameSceneFixture.h"

namespace {

// Noon of a local calendar day, in seconds since 1970.
int64_t Noon(int y, int m, int d) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

class DailySignInTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        DailySignIn::SetEnabled(true);
        now = Noon(2026, 3, 10);
        DailySignIn::SetClock([this] { return now; });
        // Interstitials wait real time; here it runs with the game's.
        eng::Time::SetRealtimeSource([] { return eng::Time::time(); });
    }
    void TearDown() override {
        eng::Time::SetRealtimeSource({});
        GameSceneTest::TearDown();
    }
    void Store(const char* date, int day) {
        eng::PlayerPrefs::SetString(DailySignIn::kDateKey, date);
        eng::PlayerPrefs::SetInt(DailySignIn::kDayKey, day);
    }
    static DailySignIn* SignIn() { return World().FindObjectOfType<DailySignIn>(true); }
    static bool Open() { return SignIn() && SignIn()->isOpen(); }
    static std::string Claimed() { return eng::PlayerPrefs::GetString(DailySignIn::kDateKey, ""); }

    int64_t now = 0;
    eng::ScopedLogCapture log;
};

TEST_F(DailySignInTest, TheStoredStreakDecidesTheDayOffered) {
    using S = DailySignIn::Status;
    struct Case {
        const char* date;
        int day;
        S status;
        int offered;
        bool logged;
    } const cases[] = {
        {"", 0, S::Offer, 1, false},              // never signed in
        {"2026-03-09", 3, S::Offer, 4, false},    // yesterday
        {"2026-03-02", 3, S::Offer, 4, false},    // a week missed: the streak holds
        {"2026-03-09", 7, S::Offer, 1, false},    // after day 7 the cycle starts again
        {"2026-03-10", 2, S::Claimed, 0, false},  // already today
        {"2026-03-11", 2, S::ClockBack, 0, true},
        {"garbage", 4, S::Offer, 1, true},
        {"2026-02-30", 4, S::Offer, 1, true},  // no such day
        {"2026-03-09", 0, S::Offer, 1, true},
        {"2026-03-09", 12, S::Offer, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (*c.date) Store(c.date, c.day);
        log->Clear();
        const DailySignIn::Standing s = DailySignIn::Read(DailySignIn::Today());
        EXPECT_EQ(s.status, c.status) << c.date << " day " << c.day;
        if (c.status == S::Offer) {
            EXPECT_EQ(s.day, c.offered) << c.date << " day " << c.day;
        }
        EXPECT_EQ(log->Count("签到"), c.logged ? 1u : 0u) << c.date << " day " << c.day;
    }
}

TEST_F(DailySignInTest, ATakenDayShowsWhatItPaidNotTodaysPrice) {
    Load();
    ASSERT_TRUE(Open());
    const int paid = DailySignIn::Reward(1);
    SignIn()->Claim();
    // Richer levels the next day raise every day's price; day 1 keeps what it paid.
    for (const char* key : {"speed_up_level", "gold_level", "earning_level"}) eng::PlayerPrefs::SetInt(key, 6);
    ASSERT_NE(DailySignIn::Reward(1), paid);
    now += 86400;
    Reload();
    ASSERT_TRUE(Open());
    EXPECT_EQ(SignIn()->cells[0].amount->text, economy::FormatGold(paid));
    EXPECT_EQ(SignIn()->cells[0].mark->text, "已领");
    EXPECT_EQ(SignIn()->cells[1].amount->text, economy::FormatGold(DailySignIn::Reward(2)));
    // A store from before the amounts were kept: the day is marked taken, with no price at all.
    SignIn()->Claim();
    eng::PlayerPrefs::DeleteKey("signin_paid");
    now += 86400;
    Reload();
    ASSERT_TRUE(Open());
    EXPECT_EQ(SignIn()->cells[0].amount->text, "");
    EXPECT_EQ(SignIn()->cells[1].mark->text, "已领");
}

TEST_F(DailySignInTest, TheUpgradeButtonLightsUpOnceTheSignInPaysForIt) {
    Load();
    ASSERT_TRUE(Open());
    GameManager& gm = *game();
    UIInfoModule& cell = *gm.moduleDict.at(ModuleType::SpeedUp).get();
    EXPECT_EQ(cell.btn->color, UIInfoModule::kGray);  // no gold yet
    ASSERT_GE(DailySignIn::Reward(1), gm.CalaculateCostCoin(1));
    SignIn()->Claim();
    World().Tick();
    EXPECT_EQ(cell.btn->color, eng::Color::White());
    // And back to gray when the gold goes elsewhere while the menu shows.
    eng::PlayerPrefs::SetInt("Coin", 0);
    World().Tick();
    EXPECT_EQ(cell.btn->color, UIInfoModule::kGray);
}

TEST_F(DailySignInTest, DaysRiseFromAboutOneRunToASkinsWorthAndFollowTheLevels) {
    Load();
    const int run = economy::ReferenceRunAtLevels(AwardValue::Instance);
    EXPECT_EQ(DailySignIn::Reward(1), run);
    for (int d = 1; d < DailySignIn::kDays; ++d) EXPECT_LT(DailySignIn::Reward(d), DailySignIn::Reward(d + 1)) << d;
    EXPECT_GE(DailySignIn::Reward(7), 5 * run);

    // Only skin 7 (48000) left: day 7 is worth it.
    for (int id = 0; id < 7; ++id) eng::PlayerPrefs::SetInt(economy::SkinKey(id), 1);
    EXPECT_EQ(DailySignIn::Reward(7), 48000);

    for (const char* key : {"speed_up_level", "gold_level", "earning_level"}) eng::PlayerPrefs::SetInt(key, 15);
    EXPECT_GT(DailySignIn::Reward(1), 50 * run);
}

TEST_F(DailySignInTest, OnceADayAfterTheOfflinePanelAndInterstitialsWaitForIt) {
    eng::PlayerPrefs::SetInt("offline_gold", 300);
    Load();
    SDKManager* sdk = SDKManager::Instance();
    sdk->ShowInters();  // the collect of a run asked for one
    World().RunFrames(3);
    EXPECT_FALSE(Open()) << "the offline gold is on screen";
    Click("CollectBtn");
    World().Tick();
    ASSERT_TRUE(Open());
    World().RunSeconds(3);
    EXPECT_TRUE(sdk->IsShow) << "the interstitial waits while the sign-in is read";

    const int coin = Coin();
    Click("SignInClaimBtn");
    EXPECT_FALSE(Open());
    EXPECT_EQ(Coin(), coin + DailySignIn::Reward(1));
    EXPECT_EQ(Claimed(), "2026-03-10");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(DailySignIn::kDayKey, 0), 1);
    World().RunSeconds(1.1f);
    EXPECT_FALSE(sdk->IsShow) << "released, it comes a second later";

    Reload();
    World().RunFrames(3);
    EXPECT_FALSE(Open()) << "claimed today";

    EXPECT_FALSE(Shown("SignInBtn")) << "nothing to take today";

    // Two days on, the streak goes on at day 2. Closed, the offer waits behind the menu's button
    // and does not come up by itself again that day.
    now += 2 * 86400;
    World().RunFrames(2);
    ASSERT_TRUE(Open());
    Click("SignInCloseBtn");
    Reload();
    World().RunFrames(3);
    EXPECT_FALSE(Open()) << "offered once a day";
    EXPECT_EQ(Claimed(), "2026-03-10");
    Click("SignInBtn");
    ASSERT_TRUE(Open());
    Click("SignInClaimBtn");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(DailySignIn::kDayKey, 0), 2);
    World().Tick();
    EXPECT_FALSE(Shown("SignInBtn"));
}

TEST_F(DailySignInTest, TheDoublePaysTwiceOnlyForAVideoWatchedToTheEnd) {
    Load();
    World().Tick();
    ASSERT_TRUE(Open());
    const int coin = Coin(), reward = DailySignIn::Reward(1);
    Click("SignInClaimx2Btn");
    auto slot = NimboSDKInterface::Instance().OnRewardVideo;
    ASSERT_TRUE(slot);
    slot("0");
    EXPECT_EQ(Coin(), coin);
    EXPECT_TRUE(Open()) << "a skipped video leaves the single claim";

    Click("SignInClaimx2Btn");
    slot = NimboSDKInterface::Instance().OnRewardVideo;
    slot("1");
    slot("1");
    EXPECT_EQ(Coin(), coin + 2 * reward);
    EXPECT_FALSE(Open());
    Click("PlayBtn");  // nothing covers the menu any more
    EXPECT_EQ(game()->gameState, GameState::Playing);
}

TEST_F(DailySignInTest, AClockSetBackPaysNothingAndSaysSoOnce) {
    Store("2026-03-12", 3);
    Load();
    World().RunFrames(3);
    Reload();
    World().RunFrames(3);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(log->Count("before the last sign-in"), 1u);

    // Once the clock has passed the stored day, the streak goes on.
    now = Noon(2026, 3, 13);
    World().RunFrames(2);
    ASSERT_TRUE(Open());
    Click("SignInClaimBtn");
    EXPECT_EQ(eng::PlayerPrefs::GetInt(DailySignIn::kDayKey, 0), 4);
}

}  // namespace
