#include "game/OfflineEarningTimer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>

#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "game/AdvertTable.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "game/MenuQueue.h"
#include "sdk/SDKManager.h"

int OfflineEarningTimer::totalEarned = 0;
OfflineEarningTimer* OfflineEarningTimer::Instance = nullptr;

namespace {

std::function<int64_t()>& Clock() {
    static std::function<int64_t()> clock;
    return clock;
}

bool& AccruedThisLaunch() {
    static bool accrued = false;
    return accrued;
}

// Leave times this game can have stored: from 1970 to the year 3000. Checked before any
// arithmetic, so the time away of a stored extreme cannot overflow.
constexpr int64_t kLatestLeaveTime = 32'503'680'000;

// The stored leave time; empty when there is none, it is not a number or it lies out of range.
std::optional<int64_t> StoredLeaveTime(const std::string& stored) {
    int64_t leftAt = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), leftAt);
    if (stored.empty() || ec != std::errc() || end != stored.data() + stored.size()) return std::nullopt;
    if (leftAt < 0 || leftAt > kLatestLeaveTime) return std::nullopt;
    return leftAt;
}

int StoredGold() { return std::max(eng::PlayerPrefs::GetInt(economy::kOfflineGold, 0), 0); }

// The gold an hour away pays now: the ring table's multipliers at the player's levels.
int RatePerHour() {
    const std::vector<AwardLevel>& rings = economy::Table(AwardValue::Instance, ModuleType::OffEarn);
    const int g = economy::Mutli(rings, economy::Level(ModuleType::GoldEarn));
    const int s = economy::Mutli(rings, economy::Level(ModuleType::SpeedUp));
    const int e = economy::Mutli(rings, economy::Level(ModuleType::OffEarn));
    return economy::OfflineRatePerHour(g, s, e, 10);
}

// Pays `amount` and empties the waiting gold in one go: a kill mid-collect pays at most once.
void PayOut(int amount) {
    eng::PrefsTransaction tx;
    economy::Pay(amount);
    eng::PlayerPrefs::SetInt(economy::kOfflineGold, 0);
    tx.Commit();
    OfflineEarningTimer::totalEarned = 0;
}

}  // namespace

void OfflineEarningTimer::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

std::optional<int64_t> OfflineEarningTimer::LeaveTime() {
    return StoredLeaveTime(eng::PlayerPrefs::GetString(economy::kOfflineLeftAt, ""));
}

void OfflineEarningTimer::AccrueOnNextStart() { AccruedThisLaunch() = false; }

void OfflineEarningTimer::ResetForTests() {
    AccruedThisLaunch() = false;
    totalEarned = 0;
    Clock() = nullptr;
}

std::string OfflineEarningTimer::CapHint() {
    return "最多累计 " + std::to_string(economy::kOfflineCapSeconds / 3600) + " 小时的收益";
}

int64_t OfflineEarningTimer::Now() {
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void OfflineEarningTimer::StoreLeaveTime() {
    eng::PlayerPrefs::SetString(economy::kOfflineLeftAt, std::to_string(Now()));
}

void OfflineEarningTimer::Accrue() {
    const std::string stored = eng::PlayerPrefs::GetString(economy::kOfflineLeftAt, "");
    totalEarned = StoredGold();
    if (stored.empty()) return;
    const std::optional<int64_t> leftAt = StoredLeaveTime(stored);
    const int64_t now = Now();
    const std::string paidText = eng::PlayerPrefs::GetString(economy::kOfflinePaidUntil, "");
    std::optional<int64_t> paidUntil = StoredLeaveTime(paidText);
    if (!paidUntil && !paidText.empty())
        eng::Log::Error("stored " + std::string(economy::kOfflinePaidUntil) + " \"" + paidText +
                        "\" is not a time; paying from the time the game left");
    int64_t away = 0;
    if (!leftAt)
        eng::Log::Error("stored " + std::string(economy::kOfflineLeftAt) + " \"" + stored +
                        "\" is not a time; no offline gold for it");
    else if ((away = now - *leftAt) < 0)
        eng::Log::Error("the clock went back " + std::to_string(-away) + " s since the game left; no offline gold");
    else if (paidUntil && *paidUntil > *leftAt)
        away = now - *paidUntil;  // what lies before was paid already, or was play
    if (away < kMinAwaySeconds) away = 0;
    const int rate = RatePerHour();
    const int cap = economy::OfflineGold(economy::kOfflineCapSeconds, rate);
    const long seconds = static_cast<long>(std::clamp<int64_t>(away, 0, economy::kOfflineCapSeconds));
    const int pending =
        std::max(totalEarned, std::min(gold::Add(totalEarned, economy::OfflineGold(seconds, rate)), cap));
    eng::PrefsTransaction tx;
    eng::PlayerPrefs::SetInt(economy::kOfflineGold, pending);
    eng::PlayerPrefs::DeleteKey(economy::kOfflineLeftAt);
    // Play before the leave time earns nothing offline either: a clock set back since counts from it.
    const int64_t until = std::max({now, leftAt.value_or(now), paidUntil.value_or(now)});
    eng::PlayerPrefs::SetString(economy::kOfflinePaidUntil, std::to_string(until));
    tx.Commit();
    totalEarned = pending;
}

void OfflineEarningTimer::Awake() {
    Instance = this;
    Show(CollectBtnx2, false);
    if (!AccruedThisLaunch()) {
        AccruedThisLaunch() = true;
        Accrue();
    }
    totalEarned = StoredGold();
    Show(offLineBar, false);
    if (totalEarned > 0) Offer();
}

void OfflineEarningTimer::Offer() {
    if (IsShowing()) {
        ShowBar();  // the amount grew while it was up
        return;
    }
    menu::Offer(MenuPanel::OfflineGold, [self = handle<OfflineEarningTimer>()] {
        if (auto* panel = self.get())
            panel->ShowBar();
        else
            menu::Closed(MenuPanel::OfflineGold);
    });
}

void OfflineEarningTimer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool OfflineEarningTimer::IsShowing() const { return offLineBar && offLineBar->activeSelf(); }

void OfflineEarningTimer::WhenClosed(std::function<void()> then) {
    if (!then) return;
    if (IsShowing())
        whenClosed_.push_back(std::move(then));
    else
        then();
}

void OfflineEarningTimer::Close() {
    Show(offLineBar, false);
    menu::Closed(MenuPanel::OfflineGold);
    // A waiter may open the next panel or ask again; it sees the panel closed.
    auto waiting = std::move(whenClosed_);
    whenClosed_.clear();
    for (auto& then : waiting) then();
}

void OfflineEarningTimer::ShowBar() {
    Show(offLineBar, true);
    if (earnedText) earnedText->text = economy::FormatGold(totalEarned);
    SDKManager* sdk = SDKManager::Instance();
    Show(CollectBtnx2, sdk->IsAdOpen && sdk->IsVideoFlag());
}

void OfflineEarningTimer::OnApplicationPause(bool paused) {
    if (paused) {
        StoreLeaveTime();
        return;
    }
    const auto leftAt = StoredLeaveTime(eng::PlayerPrefs::GetString(economy::kOfflineLeftAt, ""));
    const bool longAway = leftAt && Now() - *leftAt >= kMinAwaySeconds;
    if (!longAway) {
        eng::PlayerPrefs::DeleteKey(economy::kOfflineLeftAt);
        return;
    }
    Accrue();
    if (totalEarned > 0) Offer();
}

void OfflineEarningTimer::OnApplicationQuit() { StoreLeaveTime(); }

void OfflineEarningTimer::CollectHandle() {
    PayOut(StoredGold());
    Close();
}

void OfflineEarningTimer::Collectx2Handle() {
    // The slot outlives this scene: hold the bar by handle and pay one video once. What it pays is
    // read when the video ends, so a single collect in the meantime leaves nothing to double.
    auto paid = std::make_shared<bool>(false);
    adverts::Video([self = handle<OfflineEarningTimer>(), paid](const std::string& code) {
        if (*paid) return;
        *paid = true;
        if (code == "1") PayOut(gold::Mul(2, StoredGold()));
        if (auto* panel = self.get()) panel->Close();
    });
}
