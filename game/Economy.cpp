/*
 * Keeps the wallet, module levels and gold formulas on top of the preference store. Stored values
 * are checked as they are read: a negative wallet or a level outside 1 to 15 is corrected in the
 * result, while the store keeps what it held. A level picks an award row, the row's multiplier
 * feeds the run formula, and the offline rate is half of what a fixed reference run pays. Bad
 * values already logged and the last levels read are remembered between calls; levels are read
 * again once the store's change count moves.
 */
#include "game/Economy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "game/GameManager.h"
#include "game/GoldMath.h"

namespace economy {

namespace {

std::set<std::pair<std::string, int>>& Told() {
    static std::set<std::pair<std::string, int>> told;
    return told;
}

// The levels as last read, with the store's change count they were read at; the ball and the
// controller ask for them every frame of a run.
struct LevelCache {
    unsigned long readAt[3] = {};
    int levels[3] = {};
};
LevelCache& Levels() {
    static LevelCache cache;
    return cache;
}

// One error line per distinct bad stored value, not one a frame.
void LogOnce(const std::string& what, int value, const std::string& line) {
    // The pair is the key, so a stored Coin of -5 is logged once and a later -7 is logged again.
    if (Told().emplace(what, value).second) eng::Log::Error(line);
}

// q rounded to two decimals, ties to even, in its shortest form ("1.5", "1000", "2.35").
std::string TwoDecimals(double q) {
    const double rounded = std::nearbyint(q * 100) / 100;
    char buf[32];
    // %.15g drops trailing zeros and hides the binary tail of a value such as 2.35.
    std::snprintf(buf, sizeof buf, "%.15g", rounded);
    return buf;
}

// Rows are filled by position, so a new ModuleInfo field needs its value at the same place in each
// row. The first row also answers for a type that Module does not find.
const ModuleInfo kModules[] = {
    {ModuleType::SpeedUp, "贴地飞行金币", PrefsKey::AFFIXED_FLY, &AwardValue::affixedGolds, "datas/AffixedGolds",
     "BuyannuBtn (1)", "SpeedUpModule", "skin_icon0", "SpeedBtn", "贴地", &GameManager::SpeedImg,
     &GameManager::speedSprites},
    {ModuleType::GoldEarn, "飞行金币奖励", PrefsKey::UN_AFFIXED_FLY, &AwardValue::unAffixedGolds, "datas/UnAffixedData",
     "BuyflyBtn", "GoldEarnModule", "ui_coin", "GoldBtn", "飞行", &GameManager::GoldImg, &GameManager::goldSprites},
    {ModuleType::OffEarn, "穿过圆环金币", PrefsKey::ANNULU_POINT, &AwardValue::annuluGolds, "datas/AnnuluData",
     "BuyannuBtn", "OffEarnModule", "ring", "EarningBtn", "圆环", &GameManager::EarningButtonImg,
     &GameManager::earnSprites},
};

// A reference run, as the built-in pilot flies the track: 1500 high, 350 low, seven rings high.
constexpr float kReferenceHigh = 1500, kReferenceLow = 350;
constexpr int kReferenceRingsHigh = 7 * kRingPoints, kReferenceRingsLow = 0;

}  // namespace

// Also empties the level cache, so no level read before the reset is kept.
void ResetForTests() {
    Told().clear();
    Levels() = {};
}

std::string SkinKey(int id) { return "skin" + std::to_string(id); }

int Coin() {
    // The 10000 applies only while no Coin is stored; the first write replaces it in development
    // too.
    const int coin = eng::PlayerPrefs::GetInt(PrefsKey::COIN, eng::Platform::IsDevelopmentEnvironment() ? 10000 : 0);
    if (coin >= 0) return coin;
    LogOnce(PrefsKey::COIN, coin, "stored Coin " + std::to_string(coin) + " is negative; it reads as 0");
    return 0;
}

void SetCoin(int amount) { eng::PlayerPrefs::SetInt(PrefsKey::COIN, amount); }

// A negative amount takes gold but stops at 0: a wallet of 50 paid -80 ends at 0. An amount of 0
// writes nothing.
void Pay(int amount) {
    if (amount != 0) SetCoin(std::max(gold::Add(Coin(), amount), 0));
}

bool Spend(int price) {
    // Without this check a negative price would pass the test below and add gold to the wallet.
    if (price < 0) {
        eng::Log::Error("refusing a negative price " + std::to_string(price));
        return false;
    }
    const int coin = Coin();
    if (coin < price) return false;
    SetCoin(coin - price);
    return true;
}

void Increment(std::string_view key, int defaultValue) {
    eng::PlayerPrefs::SetInt(key, gold::Add(eng::PlayerPrefs::GetInt(key, defaultValue), 1));
}

namespace {
// A stored 40 reads as 15 without a log line; a stored 0 reads as 1 with one.
int ReadLevel(ModuleType type) {
    const char* key = Module(type).levelKey;
    const int level = eng::PlayerPrefs::GetInt(key, 1);
    if (level >= 1) return std::min(level, kMaxLevel);
    LogOnce(key, level,
            std::string("stored ") + key + " " + std::to_string(level) + " is below 1; it reads as level 1");
    return 1;
}
}  // namespace

int Level(ModuleType type) {
    LevelCache& cache = Levels();
    const auto i = static_cast<size_t>(type);
    // A negative type becomes a huge index in the cast, so this one test keeps both ends inside
    // the arrays. Such a type is read uncached.
    if (i >= std::size(cache.levels)) return ReadLevel(type);
    if (cache.readAt[i] != eng::PlayerPrefs::changes()) {
        cache.levels[i] = ReadLevel(type);
        cache.readAt[i] = eng::PlayerPrefs::changes();
    }
    return cache.levels[i];
}

// The returned reference stays valid as long as this object, but its text changes at the next call
// with another value.
const std::string& GoldText::Of(int value) {
    if (!value_ || *value_ != value) {
        text_ = FormatGold(value);
        value_ = value;
    }
    return text_;
}

std::string FormatGold(int value) {
    // The division is single precision on purpose: its error decides the near-ties (1005 -> "1K").
    if (value > 1000000) return TwoDecimals(static_cast<double>(static_cast<float>(value) / 1000000.0f)) + "M";
    // The bounds are exclusive: 1000 stays "1000", 1001 rounds to "1K", and 1000000 gives "1000K".
    if (value > 1000) return TwoDecimals(static_cast<double>(static_cast<float>(value) / 1000.0f)) + "K";
    return std::to_string(value);
}

// The result points into the caller's table or the static built-in one, so it must not be kept
// past a change to that table. DefaultTable has to hold at least one row for front and back to be
// valid.
const AwardLevel& Row(const std::vector<AwardLevel>& table, int index) {
    static const std::vector<AwardLevel> builtIn = AwardValue::DefaultTable();
    const std::vector<AwardLevel>& rows = table.empty() ? builtIn : table;
    if (index < 0) return rows.front();
    if (static_cast<size_t>(index) >= rows.size()) return rows.back();
    return rows[static_cast<size_t>(index)];
}

const AwardLevel& RowBelow(const std::vector<AwardLevel>& table, int level) {
    // Testing before subtracting keeps the lowest int from overflowing. Level 3 reads index 2.
    return Row(table, level < 1 ? 0 : level - 1);
}

std::span<const ModuleInfo> Modules() { return kModules; }

const ModuleInfo& Module(ModuleType type) {
    for (const ModuleInfo& m : kModules)
        if (m.type == type) return m;
    return kModules[0];
}

// May return an empty table as it is; Row is what falls back to the built-in rows then.
const std::vector<AwardLevel>& Table(const AwardValue* award, ModuleType type) {
    static const std::vector<AwardLevel> builtIn = AwardValue::DefaultTable();
    return award ? award->*Module(type).table : builtIn;
}

// Fractions are dropped once, after the division, and t must not be 0. With g, s and e at 1, a
// base of 10, 1500 high, 350 low and 280 ring points high, the sum is 2130, times 10 is 21300, and
// over 30 gives 710.
int RunGold(int g, int s, int e, float skinBase, float highDis, float lowDis, int ringsHigh, int ringsLow, int t) {
    const float high = static_cast<float>(gold::Mul(e, ringsHigh));
    const float low = static_cast<float>(gold::Mul(gold::Mul(e, ringsLow), s));
    const float sum = highDis + lowDis * static_cast<float>(s) + high + low;
    return gold::Trunc(static_cast<float>(g) * skinBase * sum / static_cast<float>(t));
}

int StretchGold(bool affixed, int goldMutli, int speedMutli, float skinBase) {
    // The base loses its fraction before the multiplication: 10.9 with a gold multiplier of 3
    // shows 30, where RingGold, truncating last, gives 32.
    const int plain = gold::Mul(goldMutli, gold::Trunc(skinBase));
    return affixed ? gold::Mul(plain, speedMutli) : plain;
}

int RingGold(bool affixed, float skinBase, int speedMutli, int earnMutli, int goldMutli) {
    const float amount = affixed ? skinBase * static_cast<float>(speedMutli) * static_cast<float>(earnMutli) *
                                       static_cast<float>(goldMutli)
                                 : skinBase * static_cast<float>(goldMutli) * static_cast<float>(earnMutli);
    return gold::Trunc(amount);
}

int PlaceFactor(size_t place) {
    constexpr int factors[] = {10, 5, 2};
    return place < 3 ? factors[place] : 1;
}

// Has to stay in step with PlaceFactor, or the text promises another factor than the one applied.
const char* PlaceLabel(size_t place) {
    constexpr const char* labels[] = {"x10", "x5", "x2"};
    return place < 3 ? labels[place] : "x1";
}

int OfflineRatePerHour(int g, int s, int e, float skinBase) {
    const int run = RunGold(g, s, e, skinBase, kReferenceHigh, kReferenceLow, kReferenceRingsHigh, kReferenceRingsLow,
                            kGoldDivisor);
    // A run of 710 gives 355 an hour; an odd run loses its half coin.
    return std::max(run / 2, 0);
}

// Levels are read at each call, so an upgrade counts from the next one. A null award uses the
// built-in rows.
int ReferenceRunAtLevels(const AwardValue* award) {
    const std::vector<AwardLevel>& rings = Table(award, ModuleType::OffEarn);
    return std::max(RunGold(Mutli(rings, Level(ModuleType::GoldEarn)), Mutli(rings, Level(ModuleType::SpeedUp)),
                            Mutli(rings, Level(ModuleType::OffEarn)), 10, kReferenceHigh, kReferenceLow,
                            kReferenceRingsHigh, kReferenceRingsLow, kGoldDivisor),
                    0);
}

int OfflineGold(long secondsAway, int ratePerHour) {
    // A clock set back makes the time away negative, which pays nothing.
    if (secondsAway <= 0 || ratePerHour <= 0) return 0;
    const long seconds = std::min(secondsAway, kOfflineCapSeconds);
    // Multiplied in 64 bits before dividing, so part hours count: 60 seconds at 355 pay 5. Ten
    // hours are cut to eight and pay 2840.
    return gold::Saturate(static_cast<int64_t>(ratePerHour) * seconds / 3600);
}

// Caps only the top; a level below 1 passes through, and ReadLevel deals with it.
int ClampedForKey(std::string_view key, int value) {
    for (const ModuleInfo& m : Modules())
        if (key == m.levelKey) return std::min(value, kMaxLevel);
    return value;
}

int CostCoin(int level) {
    float t = std::ceil(static_cast<float>(level) / 5.0f);
    // Level 0 gives a factor of 0 here and is raised to 1. Level 6 gives 2, so it costs 36 x 2 x
    // 200 = 14400.
    t = t < 1 ? 1 : (t > 100000 ? 100000 : t);
    // In double: a stored level can be any int, and its square times the rest outgrows int64.
    const double cost = static_cast<double>(level) * level * t * 200;
    // Compared before the cast, because converting a double beyond the int range is undefined.
    return cost >= 2147483647.0 ? INT_MAX : static_cast<int>(cost);
}

}  // namespace economy
