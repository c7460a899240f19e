#pragma once
// The offline-earnings panel, a small modal over the menu. The time the game goes to the
// background or quits is stored; at the next start or return, after at least five minutes away,
// the time away turns into gold at a rate tied to the module levels, capped at eight hours' worth.
// Only time after the latest moment already paid for counts, whatever the clock did meanwhile.
// The gold waits in the store until the panel's collect (or collect-double, through a rewarded
// video) pays it, once; collecting closes the panel.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class OfflineEarningTimer : public eng::Component {
public:
    static int totalEarned;                // the offline gold waiting, as stored
    static OfflineEarningTimer* Instance;  // the loaded scene's panel

    eng::Handle<eng::Label> earnedText;
    eng::Handle<eng::GameObject> offLineBar;
    eng::Handle<eng::GameObject> CollectBtnx2;
    eng::Handle<eng::Label> CollectText, Collectx2Text;
    int offlineMultiplier = 0;

    static constexpr long kMinAwaySeconds = 5 * 60;  // a shorter break in the background pays nothing

    // Offers the panel to the menu's queue when gold waits: it shows after the login.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Bound to the collect button.
    void CollectHandle();
    // Bound to the collect-double button: pays through a rewarded video.
    void Collectx2Handle();

    // The panel's line on how long away pays at most: "最多累计 8 小时的收益".
    static std::string CapHint();

    // Whether the panel is up, waiting to be collected.
    bool IsShowing() const;
    // Runs `then` once the panel has closed, at once when it is not showing. What shows after the
    // panel waits here, so two modals never stand over each other.
    void WhenClosed(std::function<void()> then);

    // Turns the time since the stored leave time into offline gold, once per launch or return.
    static void Accrue();
    // The stored leave time; empty when there is none or it is not one this game could store.
    static std::optional<int64_t> LeaveTime();
    // Progress was replaced: the next panel to wake accrues from the stored leave time again.
    static void AccrueOnNextStart();
    // Seconds since 1970 on the wall clock; tests replace it (empty restores the real one).
    static void SetClock(std::function<int64_t()> clock);
    // Forgets that this launch already accrued; for tests.
    static void ResetForTests();

private:
    static int64_t Now();
    static void StoreLeaveTime();
    void Offer();
    void ShowBar();
    void Close();

    std::vector<std::function<void()>> whenClosed_;
};
