/*
 * Offers one gold reward per calendar day in a repeating seven-day cycle. The stored date, day and
 * list of paid amounts decide what is due, and Read turns date and day into a standing afresh
 * before each opening or payment. Update queues the panel in the menu's order, OpenByItself or
 * OpenFromMenu leads to Open, and Claim or the video callback of Claimx2 pays through PayDay and
 * then hides the panel, which tells the menu it is closed. The clock, the log flags and the paid
 * total sit in a process-wide record shared by all instances.
 */
#include "game/DailySignIn.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <memory>

#include "core/SceneObjectExtension.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/AdvertTable.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "game/GoldMath.h"
#include "game/MenuQueue.h"
#include "game/SkinSerial.h"
#include "sdk/SDKManager.h"

namespace {

// Days 1 to 6 in tenths of a reference run; day 7 is a skin's worth, at least five runs.
constexpr int kRunTenths[DailySignIn::kDays - 1] = {10, 15, 20, 25, 30, 40};
constexpr int kLastDayRuns = 5;

// The told flags let Read, which runs again and again, log a bad store or clock once per process.
struct Process {
    std::function<int64_t()> clock;
    bool toldClockBack = false, toldGarbled = false;
    long paid = 0;
    bool enabled = true;
};

Process& P() {
    static Process p;
    return p;
}

// Prices of the skins not bought yet; the skin data is read once.
int CheapestSkinLeft() {
    static const std::vector<SkinSerial> skins = [] {
        const std::string text = eng::Resources::LoadText("datas/skinData");
        std::vector<SkinSerial> list(static_cast<size_t>(std::max(CountSkinLines(text), 0)));
        ReadSkinData(text, list);
        return list;
    }();
    // 0 means nothing found yet and is also the answer when every priced skin is bought; the max
    // in Reward then falls back on the five runs.
    int cheapest = 0;
    for (size_t id = 0; id < skins.size(); ++id)
        if (eng::PlayerPrefs::GetInt(economy::SkinKey(static_cast<int>(id)), -1) != 1 && skins[id].price > 0 &&
            (cheapest == 0 || skins[id].price < cheapest))
            cheapest = skins[id].price;
    return cheapest;
}

std::vector<std::string> PaidList() {
    std::vector<std::string> out;
    const std::string stored = eng::PlayerPrefs::GetString(DailySignIn::kPaidKey, "");
    if (stored.empty()) return out;
    size_t start = 0;
    for (size_t comma; (comma = stored.find(',', start)) != std::string::npos; start = comma + 1)
        out.push_back(stored.substr(start, comma - start));
    out.push_back(stored.substr(start));
    return out;
}

// The cycle's list with `day` paying `amount`: the days before it kept, those after it dropped.
std::string PaidWith(int day, int amount) {
    // Day 1 starts a new list. The resize cuts later days or pads missing ones with empty entries,
    // which Paid reports as unknown: "100,150" with day 3 paying 200 gives "100,150,200", while
    // "100" alone gives "100,,200".
    std::vector<std::string> list = day > 1 ? PaidList() : std::vector<std::string>{};
    list.resize(static_cast<size_t>(day - 1));
    list.push_back(std::to_string(amount));
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
    return out;
}

// The gold, the claimed mark and what the day paid land together or not at all.
void PayDay(int64_t today, int day, int amount) {
    eng::PrefsTransaction tx;
    economy::Pay(amount);
    eng::PlayerPrefs::SetString(DailySignIn::kDateKey, DailySignIn::DateText(today));
    eng::PlayerPrefs::SetInt(DailySignIn::kDayKey, day);
    eng::PlayerPrefs::SetString(DailySignIn::kPaidKey, PaidWith(day, amount));
    tx.Commit();
    P().paid += amount;
    eng::Log::Debug("签到: day " + std::to_string(day) + " paid " + std::to_string(amount));
}

}  // namespace

void DailySignIn::SetClock(std::function<int64_t()> clock) { P().clock = std::move(clock); }

void DailySignIn::SetEnabled(bool on) { P().enabled = on; }

void DailySignIn::ResetForTests() { P() = Process{}; }

long DailySignIn::paidTotal() { return P().paid; }

int64_t DailySignIn::Today() {
    const int64_t now =
        P().clock
            ? P().clock()
            : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    // The local date is counted in days since 1970-01-01, so the day turns at local midnight:
    // 23:30 UTC in a zone two hours ahead already has the next day's number. If the local time
    // can't be had, the UTC day serves.
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    if (!localtime_r(&t, &local)) return now / 86400;
    using namespace std::chrono;
    const year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    return sys_days{date}.time_since_epoch().count();
}

std::string DailySignIn::DateText(int64_t dayNumber) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{dayNumber}}};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buf;
}

// Reads back the ten-character form DateText writes. Digits are checked one by one, so signs and
// spaces fail, and date.ok() turns away days no calendar has, such as 2023-02-30.
std::optional<int64_t> DailySignIn::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t at, size_t len) -> std::optional<int> {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count();
}

DailySignIn::Standing DailySignIn::Read(int64_t today) {
    const std::string stored = eng::PlayerPrefs::GetString(kDateKey, "");
    if (stored.empty()) return {Status::Offer, 1};
    const std::optional<int64_t> last = ParseDate(stored);
    if (!last) {
        // exchange sets the flag and returns its old value, so only the first bad store is logged;
        // the day check below shares this flag.
        if (!std::exchange(P().toldGarbled, true))
            eng::Log::Error("签到: stored " + std::string(kDateKey) + " \"" + stored +
                            "\" is not a date; a new streak starts");
        return {Status::Offer, 1};
    }
    if (today < *last) {
        if (!std::exchange(P().toldClockBack, true))
            eng::Log::Error("签到: the clock is " + std::to_string(*last - today) +
                            " days before the last sign-in; nothing to claim until that day has passed");
        return {Status::ClockBack, 0};
    }
    if (today == *last) return {Status::Claimed, 0};
    const int day = eng::PlayerPrefs::GetInt(kDayKey, 0);
    if (day < 1 || day > kDays) {
        if (!std::exchange(P().toldGarbled, true))
            eng::Log::Error("签到: stored " + std::string(kDayKey) + " " + std::to_string(day) +
                            " is no streak day; a new streak starts");
        return {Status::Offer, 1};
    }
    // Any date after the last one moves on one day, however many were missed, and the remainder
    // closes the cycle: day 3 leads to 4, day 7 to 7 % 7 + 1 = 1.
    return {Status::Offer, day % kDays + 1};
}

// Days 1 to 6 multiply in 64 bits and divide last: a run of 250 on day 2 gives 250 * 15 / 10 =
// 375. Day 7 takes the larger of five runs and the cheapest skin left: a run of 1000 and a skin at
// 8000 give 8000. Holding the run to at least 1 keeps every day above zero.
int DailySignIn::Reward(int day) {
    const int run = std::max(economy::ReferenceRunAtLevels(AwardValue::Instance), 1);
    if (day >= 1 && day < kDays) return gold::Saturate(static_cast<int64_t>(run) * kRunTenths[day - 1] / 10);
    return std::max(gold::Mul(run, kLastDayRuns), CheapestSkinLeft());
}

std::optional<int> DailySignIn::Paid(int day) {
    const std::vector<std::string> list = PaidList();
    if (day < 1 || static_cast<size_t>(day) > list.size()) return std::nullopt;
    const std::string& text = list[static_cast<size_t>(day - 1)];
    int amount = 0;
    // The whole text must be the number: "12x" stops early and is refused, as is a negative
    // amount.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || amount < 0) return std::nullopt;
    return amount;
}

void DailySignIn::Update() {
    const GameManager* game = GameManager::_gameManager;
    if (isOpen() || !game || game->gameState != GameState::Menu || eng::Application::isPaused()) return;
    const int64_t today = Today();
    // The store is read again only when the date changes or Hide has reset checked_, not on each
    // update.
    if (checked_ != today) {
        checked_ = today;
        const Standing s = Read(today);
        status_ = s.status;
        day_ = s.day;
        shownToday_ = eng::PlayerPrefs::GetString(kShownKey, "") == DateText(today);
    }
    Show(menuBtn, status_ == Status::Offer);
    // The enabled setting holds back only the panel that opens by itself; the menu's button above
    // still follows the status.
    if (!P().enabled || status_ != Status::Offer || shownToday_ || offered_) return;
    // Its turn comes once the panels before it in the menu's order are gone.
    offered_ = true;
    // The queued call may come after this component is gone, hence the handle; the turn is then
    // given back. offered_ keeps a second request out of the queue until OpenByItself clears it.
    menu::Offer(MenuPanel::SignIn, [self = handle<DailySignIn>()] {
        if (DailySignIn* s = self.get())
            s->OpenByItself();
        else
            menu::Closed(MenuPanel::SignIn);
    });
}

void DailySignIn::OpenByItself() {
    offered_ = false;
    // While the offer was queued the reward may have been claimed from the menu's button or the
    // date may have changed, so the standing is read anew.
    const int64_t today = Today();
    const Standing s = Read(today);
    if (s.status != Status::Offer || isOpen()) {
        menu::Closed(MenuPanel::SignIn);
        return;
    }
    // Written on opening, not on claiming: a panel closed unclaimed does not come up by itself
    // again that day, while the menu's button stays.
    eng::PlayerPrefs::SetString(kShownKey, DateText(today));
    shownToday_ = true;
    Open(s.day);
}

void DailySignIn::OpenFromMenu() {
    const Standing s = Read(Today());
    if (s.status == Status::Offer && !isOpen()) Open(s.day);
}

void DailySignIn::Open(int day) {
    for (size_t i = 0; i < cells.size(); ++i) {
        const int d = static_cast<int>(i) + 1;
        const DayCell& c = cells[i];
        // A taken day shows what it paid, not what it would pay at today's levels.
        std::string amount;
        if (d >= day)
            amount = economy::FormatGold(Reward(d));
        else if (const std::optional<int> paid = Paid(d))
            amount = economy::FormatGold(*paid);
        if (c.amount) c.amount->text = amount;
        if (c.mark) c.mark->text = d < day ? "已领" : d == day ? "今天" : d == kDays ? "大奖" : "";
        if (c.back)
            c.back->color = d < day    ? eng::Color{0.35f, 0.38f, 0.45f, 1}
                            : d == day ? eng::Color{1.0f, 0.62f, 0.12f, 1}
                                       : eng::Color{0.22f, 0.30f, 0.58f, 1};
    }
    const int reward = Reward(day);
    if (claimText) claimText->text = "领取 " + economy::FormatGold(reward);
    if (claimx2Text) claimx2Text->text = "双倍 " + economy::FormatGold(gold::Mul(2, reward));
    SDKManager* sdk = SDKManager::Instance();
    Show(claimx2Btn, sdk->IsAdOpen && sdk->IsVideoFlag());
    menu::Opened(MenuPanel::SignIn);  // opened from the menu's button too: nothing comes over it
    Show(panel, true);
    if (panel) panel->transform().SetAsLastSibling();
    eng::Log::Debug("签到: day " + std::to_string(day) + " offered");
}

void DailySignIn::Hide() {
    Show(panel, false);
    checked_ = -1;  // what the store says now decides the menu's button
    menu::Closed(MenuPanel::SignIn);
}

// The standing is read at the press, so a second press on the same day finds Claimed and pays
// nothing; the panel hides either way.
void DailySignIn::Claim() {
    const int64_t today = Today();
    const Standing s = Read(today);
    if (s.status == Status::Offer) PayDay(today, s.day, Reward(s.day));
    Hide();
}

void DailySignIn::Claimx2() {
    // The slot outlives this scene: the panel is held by handle and one video pays once, for the
    // day it was offered on; a video not watched to the end leaves the panel up for the single claim.
    auto paid = std::make_shared<bool>(false);
    const int64_t offeredOn = Today();
    adverts::Video([self = handle<DailySignIn>(), paid, offeredOn](const std::string& code) {
        if (*paid || code != "1") return;
        *paid = true;
        // If the single claim went through while the video ran, the stored date equals offeredOn,
        // Read answers Claimed and the day is not paid twice. The payment works from the store
        // alone, so it needs no living panel.
        const Standing s = Read(offeredOn);
        if (s.status == Status::Offer && Today() == offeredOn) PayDay(offeredOn, s.day, gold::Mul(2, Reward(s.day)));
        if (DailySignIn* panel = self.get()) panel->Hide();
    });
}

void DailySignIn::Close() { Hide(); }
