#pragma once
// The player's economy in one place: the wallet and counters in the preference store, the gold
// formatting, the award rows a level reads, the table of upgrade modules, and the formulas that
// turn a run into gold. The controller, the ball, the shop, the offline bar and the menu builder
// all go through it, so each rule is written once.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "game/AwardValue.h"

class GameManager;
namespace eng {
class Image;
}

enum class ModuleType { SpeedUp = 0, GoldEarn = 1, OffEarn = 2 };

// The controller's preference keys.
struct PrefsKey {
    static constexpr const char* COIN = "Coin";
    static constexpr const char* S = "S";
    static constexpr const char* MS = "MS";
    static constexpr const char* E = "E";
    static constexpr const char* INIT_SPEED = "init_speed";
    static constexpr const char* CURR_SPEED = "curr_speed";
    static constexpr const char* AFFIXED_FLY = "speed_up_level";
    static constexpr const char* ANNULU_POINT = "earning_level";
    static constexpr const char* UN_AFFIXED_FLY = "gold_level";
    static constexpr const char* LEVEL_NUM = "level_num";
    static constexpr const char* SWITCH_TERRAIN = "switch_terrain";
};

namespace economy {

// The other keys of the economy.
inline constexpr const char* kPlayerName = "player_name";
inline constexpr const char* kFlyGaming = "fly_gaming";
inline constexpr const char* kSkinIndex = "Skin_Index";
inline constexpr const char* kOfflineLeftAt = "offline_left_at";  // seconds since 1970, as text
inline constexpr const char* kOfflineGold = "offline_gold";       // accrued and not yet collected
// The latest moment time away has been paid up to (seconds since 1970, as text): a clock set back
// and then right again pays no hour twice.
inline constexpr const char* kOfflinePaidUntil = "offline_paid_until";
inline constexpr const char* kRunGoldUnpaid = "run_gold_unpaid";  // a run's gold before its collect
// 1 while that unpaid run is a lost one.
inline constexpr const char* kRunUnpaidLost = "run_gold_unpaid_lost";
// "skin" + id: -1 (or absent) not bought, 1 bought.
std::string SkinKey(int id);

inline constexpr int kMaxLevel = 15;
inline constexpr int kRingPoints = 40;  // ring points of one ring
inline constexpr int kGoldDivisor = 30;

// --- Wallet. Every gold change saturates at the int range; a stored negative amount reads as 0.
int Coin();
void SetCoin(int amount);
void Pay(int amount);
// Takes `price` when the wallet holds it; false (nothing written) when short or the price is negative.
bool Spend(int price);
// `key` + 1, stuck at INT_MAX.
void Increment(std::string_view key, int defaultValue);

// Forgets which bad stored values were already logged; for tests.
void ResetForTests();

// A module's level, 1 to 15; a stored level below 1 reads 1 (logged once per value).
int Level(ModuleType type);

// Plain up to 1000, then "K" and "M" with two decimals.
std::string FormatGold(int value);

// FormatGold of the last value asked, made again only when the value changes: for a text set
// every frame.
class GoldText {
public:
    const std::string& Of(int value);

private:
    std::optional<int> value_;
    std::string text_;
};

// --- Award rows.
// Row `index`, or the nearest row when index lies outside the table; an empty table reads the
// built-in rows.
const AwardLevel& Row(const std::vector<AwardLevel>& table, int index);
// The row in force at `level` (row level - 1); a level below one reads the first row.
const AwardLevel& RowBelow(const std::vector<AwardLevel>& table, int level);
inline int Mutli(const std::vector<AwardLevel>& table, int level) { return RowBelow(table, level).mutli; }
// What the next level costs at `level`.
inline int Price(const std::vector<AwardLevel>& table, int level) { return Row(table, level).gold; }

// --- The upgrade modules. A new module is a row here and its award table file.
struct ModuleInfo {
    ModuleType type;
    const char* title;
    const char* levelKey;
    std::vector<AwardLevel> AwardValue::*table;
    const char* resource;     // text resource of the award table
    const char* toastAnchor;  // the buy button; "金币不足" shows there
    const char* cellName;
    const char* icon;
    const char* tabName;
    const char* tabCaption;
    eng::Handle<eng::Image> GameManager::*tabImage;
    std::vector<std::string> GameManager::*tabSprites;  // [0] selected, [1] not
};
std::span<const ModuleInfo> Modules();
const ModuleInfo& Module(ModuleType type);
// The module's award table; the built-in rows while there are no tables.
const std::vector<AwardLevel>& Table(const AwardValue* award, ModuleType type);

// --- Formulas.
// The run's gold: g x b x (high + low x s + e x ringsHigh + e x ringsLow x s) / t, truncated.
// The ring products are integers first.
int RunGold(int g, int s, int e, float skinBase, float highDis, float lowDis, int ringsHigh, int ringsLow, int t);
// The floating amount of one stretch flown.
int StretchGold(bool affixed, int goldMutli, int speedMutli, float skinBase);
// The floating amount of one ring.
int RingGold(bool affixed, float skinBase, int speedMutli, int earnMutli, int goldMutli);
// A value stored under `key`, held to the top level when the key is one of the three level keys.
int ClampedForKey(std::string_view key, int value);
// The menu tab's affordability price of a level: L x L x ceil(L / 5) x 200, the factor clamped to
// 1..100000, saturating at the top of int.
int CostCoin(int level);
// Win places 0, 1, 2 pay x10, x5, x2; the rest x1.
int PlaceFactor(size_t place);
const char* PlaceLabel(size_t place);

// --- Offline gold: half a reference run's worth an hour at the player's levels, eight hours at most.
inline constexpr long kOfflineCapSeconds = 8 * 3600;
int OfflineRatePerHour(int g, int s, int e, float skinBase);
// What a reference run (as the built-in pilot flies the track) pays at the player's module levels
// with the default ball: the yardstick of the gold that comes without a run.
int ReferenceRunAtLevels(const AwardValue* award);
int OfflineGold(long secondsAway, int ratePerHour);

}  // namespace economy
