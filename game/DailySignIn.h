#pragma once
// The 7-day sign-in (签到). At the first menu of a new local calendar day a panel offers the day's
// reward: days 1 to 7 of a streak, rising, day 7 worth a skin, then the cycle starts again. A
// missed day holds the streak where it was instead of starting it over. Rewards follow the module
// levels, so day 1 pays about one run; a rewarded video watched to the end doubles the day. A clock
// set back before the last claim pays nothing; a stored date that cannot be read starts a new
// streak. Each payout writes the gold and the day's claimed mark in one transaction.
//
// The panel opens by itself once a day, when its turn in the menu's queue comes: after the login
// and the offline gold, never over a settings or policy panel. Closed without a claim, it waits
// behind the menu's 签到 button, shown while the day's reward is there. While the panel is up,
// interstitials wait.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class DailySignIn : public eng::Component {
public:
    static constexpr int kDays = 7;
    static constexpr const char* kDateKey = "signin_date";    // local date of the last claim, "YYYY-MM-DD"
    static constexpr const char* kDayKey = "signin_day";      // streak day of the last claim, 1..7
    static constexpr const char* kShownKey = "signin_shown";  // local date the panel last opened by itself
    // What each claimed day of the streak's cycle paid, day 1 first, comma-separated ("" unknown).
    static constexpr const char* kPaidKey = "signin_paid";

    // One day of the strip on the panel.
    struct DayCell {
        eng::Handle<eng::Image> back;
        eng::Handle<eng::Label> amount, mark;
    };
    eng::Handle<eng::GameObject> panel;
    eng::Handle<eng::GameObject> claimx2Btn;
    eng::Handle<eng::GameObject> menuBtn;  // the menu's 签到 button
    eng::Handle<eng::Label> claimText, claimx2Text;
    std::vector<DayCell> cells;  // day 1 first

    // What the store says about a local day (days since 1970).
    enum class Status { Offer, Claimed, ClockBack };
    struct Standing {
        Status status;
        int day;  // the streak day offered (1..7) when the status is Offer
    };
    static Standing Read(int64_t today);
    // The gold of a streak day at the player's levels now.
    static int Reward(int day);
    // What streak day `day` of this cycle paid, as stored; empty when the store does not say.
    static std::optional<int> Paid(int day);

    void Update() override;
    // Bound to 领取, 双倍领取 (through a rewarded video), 关闭 and the menu's 签到 button.
    void Claim();
    void Claimx2();
    void Close();
    void OpenFromMenu();
    bool isOpen() const { return panel && panel->activeSelf(); }

    // Seconds since 1970 on the wall clock; tests and the economy report replace it (empty: the
    // real one).
    static void SetClock(std::function<int64_t()> clock);
    // Off, the panel never opens by itself (the default is on).
    static void SetEnabled(bool on);
    static int64_t Today();
    static std::string DateText(int64_t day);
    static std::optional<int64_t> ParseDate(std::string_view text);
    // Gold the sign-in paid in this process; the economy report counts it.
    static long paidTotal();
    static void ResetForTests();

private:
    // Its turn in the menu's queue came.
    void OpenByItself();
    void Open(int day);
    void Hide();

    bool offered_ = false;             // waiting in the menu's queue
    int64_t checked_ = -1;             // the day last read from the store while in this menu
    Status status_ = Status::Claimed;  // what that read said
    int day_ = 0;
    bool shownToday_ = false;
};
