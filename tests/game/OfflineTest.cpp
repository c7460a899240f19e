#include "game/OfflineEarningTimer.h"

#include <cstdint>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/game/GameSceneFixture.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;  // a time in 2027

class OfflineTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        OfflineEarningTimer::SetClock([this] { return now; });
    }
    // The game left `seconds` ago; the next start turns it into gold.
    void LeftAgo(int64_t seconds) { eng::PlayerPrefs::SetString("offline_left_at", std::to_string(now - seconds)); }
    OfflineEarningTimer* Bar() { return World().FindObjectOfType<OfflineEarningTimer>(); }
    int64_t now = kNow;
};

TEST_F(OfflineTest, TimeAwayPaysByTheLevelsUpToEightHours) {
    // Half a reference run an hour: 10 x (1500 + 350 + 7 x 40) / 30 = 710 a run at level 1.
    const struct {
        int level;
        int64_t away;
        int gold;
    } cases[] = {
        {1, 2 * 3600, 710},
        {1, 30 * 3600, 8 * 355},  // capped
        {5, 2 * 3600, 7750},      // 5 x 10 x (1500 + 5 x 350 + 5 x 280) / 30, an hour's half twice
        {1, 5 * 60, 29},
    };
    for (const auto& c : cases) {
        SetUp();
        for (const char* key : {"speed_up_level", "gold_level", "earning_level"})
            eng::PlayerPrefs::SetInt(key, c.level);
        LeftAgo(c.away);
        Load();
        ASSERT_NE(Bar(), nullptr) << c.away;
        EXPECT_EQ(OfflineEarningTimer::totalEarned, c.gold) << c.level << " " << c.away;
        EXPECT_EQ(Bar()->earnedText->text, GameManager::GetValueStr(c.gold));
        // A day away pays what eight hours pay: the panel says where it stops.
        const eng::GameObject* hint = World().Find("Canvas/OfflineEarningBar/OfflinePanel/CapHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->GetComponent<eng::Label>()->text, "最多累计 8 小时的收益");
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("offline_left_at"));  // turned into gold once
        Bar()->CollectHandle();
        EXPECT_EQ(Coin(), c.gold);
        EXPECT_FALSE(Bar());  // hidden
    }
}

TEST_F(OfflineTest, AStartAfterLessThanFiveMinutesPaysNothingNew) {
    LeftAgo(5 * 60 - 1);
    Load();
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 0);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("offline_left_at"));
}

// Times at the ends of the range would overflow the time away: they are no times of ours.
TEST_F(OfflineTest, AClockSetBackOrAGarbledTimePaysNothingAndSaysSo) {
    for (const std::string& stored : {std::to_string(kNow + 3600), std::string("yesterday"),
                                      std::to_string(INT64_MIN + 1), std::to_string(INT64_MAX), std::string("-1")}) {
        SetUp();
        eng::PlayerPrefs::SetString("offline_left_at", stored);
        eng::ScopedLogCapture log;
        Load();
        EXPECT_EQ(OfflineEarningTimer::totalEarned, 0) << stored;
        EXPECT_EQ(Bar(), nullptr);
        EXPECT_TRUE(log->Contains("no offline gold", eng::LogLevel::Error)) << stored;
        EXPECT_EQ(log->Count("no offline gold"), 1u) << stored;
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("offline_left_at"));

        // The same stored at a break in the background.
        World().SetPaused(true);
        eng::PlayerPrefs::SetString("offline_left_at", stored);
        World().SetPaused(false);
        EXPECT_EQ(OfflineEarningTimer::totalEarned, 0) << stored;
        EXPECT_FALSE(eng::PlayerPrefs::HasKey("offline_left_at"));
    }
}

// Each trip once stored the clock's earlier time as the leave time, and the true time at the next
// launch paid the whole gap again: four trips paid the cap four times.
TEST_F(OfflineTest, AClockSetBackAndRightAgainPaysNoHourTwice) {
    const auto launchAt = [&](int64_t at) {
        World().Quit();  // stores the leave time by the clock as it stands
        now = at;
        OfflineEarningTimer::ResetForTests();
        OfflineEarningTimer::SetClock([this] { return now; });
        Load();
        // Each launch asks for the name first; the bar comes once it is confirmed.
        if (LoginManager::Instance && LoginManager::Instance->login && LoginManager::Instance->login->activeSelf())
            ConfirmLogin();
        if (Bar()) Bar()->CollectHandle();
    };
    eng::ScopedLogCapture log;
    Load();
    for (int trip = 0; trip < 4; ++trip) {
        launchAt(kNow - 10 * 3600);
        launchAt(kNow);
    }
    EXPECT_EQ(Coin(), 0);
    EXPECT_EQ(log->Count("the clock went back"), 4u);
    launchAt(kNow + 2 * 3600);  // time truly away still pays
    EXPECT_EQ(Coin(), 710);
}

TEST_F(OfflineTest, UncollectedGoldWaitsAndNewTimeAddsUpToTheCap) {
    eng::PlayerPrefs::SetInt("offline_gold", 2000);
    LeftAgo(8 * 3600);
    Load();
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 8 * 355);  // not 2000 on top of a full cap
}

// The engine tells the hidden bar too: going to the background and coming back.
TEST_F(OfflineTest, ABreakInTheBackgroundPaysOnlyWhenLong) {
    Load();
    ASSERT_EQ(Bar(), nullptr);
    World().SetPaused(true);
    now += 2 * 60;
    World().SetPaused(false);
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 0);
    EXPECT_EQ(Bar(), nullptr);

    World().SetPaused(true);
    now += 3600;
    World().SetPaused(false);
    EXPECT_EQ(OfflineEarningTimer::totalEarned, 355);
    ASSERT_NE(Bar(), nullptr);

    // Quitting stores the time; the next launch pays for it.
    World().Quit();
    EXPECT_EQ(eng::PlayerPrefs::GetString("offline_left_at", ""), std::to_string(now));
}

TEST_F(OfflineTest, CollectDoublePaysTwiceOnAWatchedVideoOnly) {
    for (const char* code : {"1", "0"}) {
        SetUp();
        eng::PlayerPrefs::SetInt("offline_gold", 300);
        Load();
        Bar()->Collectx2Handle();
        auto& slot = NimboSDKInterface::Instance().OnRewardVideo;
        ASSERT_TRUE(slot);
        slot(code);
        slot(code);  // a second answer pays nothing more
        EXPECT_EQ(Coin(), code == std::string("1") ? 600 : 0) << code;
        EXPECT_EQ(Bar(), nullptr);
    }
}

// After a relaunch with gold waiting, the panel is a modal: every control of the menu is either
// wholly under its backdrop or wholly free, the panel's own buttons are free, and collecting
// closes it, tells whoever waits for it, and frees 开始.
TEST_F(OfflineTest, ThePanelHidesNoControlByHalfAndClosesOnceCollected) {
    eng::PlayerPrefs::SetInt("offline_gold", 300);
    Load();
    OfflineEarningTimer* panel = OfflineEarningTimer::Instance;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShowing());
    int waited = 0;
    panel->WhenClosed([&] { ++waited; });
    EXPECT_EQ(waited, 0);

    const eng::GameObject& modal = Object("OfflineEarningBar");
    auto within = [](const eng::GameObject* o, const eng::GameObject& root) {
        for (; o; o = o->parent())
            if (o == &root) return true;
        return false;
    };
    std::vector<eng::Button*> buttons;
    for (auto& root : World().roots())
        for (auto* b : root->GetComponentsInChildren<eng::Button>(false)) buttons.push_back(b);
    ASSERT_GT(buttons.size(), 5u);
    for (auto* button : buttons) {
        const eng::GameObject& b = button->gameObject();
        const auto* r = b.GetComponent<eng::RectTransform>();
        if (!r || !r->canvas()) continue;
        const eng::Rect box = r->CanvasRect();
        // Of a card scrolled partly out of the skin strip, only what shows counts.
        auto inView = [&b](eng::Vec2 p) {
            for (const eng::GameObject* o = b.parent(); o; o = o->parent())
                if (o->GetComponent<eng::ScrollRect>() &&
                    !o->GetComponent<eng::RectTransform>()->CanvasRect().Contains(p))
                    return false;
            return true;
        };
        int free = 0, covered = 0, shown = 0;
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.1f, 0.5f, 0.9f}) {
                const eng::Vec2 point{box.x + box.width * fx, box.y + box.height * fy};
                if (!inView(point)) continue;
                ++shown;
                const eng::Vec2 at = r->canvas()->CanvasToScreen(point);
                const eng::GameObject* hit = eng::EventSystem::HitTest(World(), at);
                if (within(hit, b))
                    ++free;
                else if (within(hit, modal) && !within(&b, modal))
                    ++covered;
            }
        EXPECT_TRUE(free == shown || covered == shown)
            << b.name() << ": " << free << " of " << shown << " points free, " << covered << " under the offline panel";
        if (within(&b, modal)) {
            EXPECT_EQ(free, 9) << b.name();
        }
    }

    Click("CollectBtn");
    EXPECT_EQ(Coin(), 300);
    EXPECT_FALSE(panel->IsShowing());
    EXPECT_EQ(waited, 1);
    panel->WhenClosed([&] { ++waited; });
    EXPECT_EQ(waited, 2) << "a closed panel runs what waits at once";
    Click("PlayBtn");
    EXPECT_EQ(game()->gameState, GameState::Playing);
}

}  // namespace
