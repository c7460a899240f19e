/*
 * Copies progress between the preference store and a SaveProgress record, in both directions.
 * Reading bends odd stored values into what a code can hold, and writing sets or deletes each key
 * so that nothing of the old progress shows through. An import saves the present state as a code
 * before it overwrites anything; an undo decodes that code and writes it back. Both replace the
 * keys in one transaction and then let offline gold accrue anew.
 */
#include "game/SaveTransfer.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "game/DailySignIn.h"
#include "game/Economy.h"
#include "game/OfflineEarningTimer.h"

namespace {

// Index for index the order of SaveProgress::switches, which a code stores by position; reordering
// would swap the settings of codes already made.
constexpr const char* kSwitchKeys[] = {"Music", "Shock", "Sound"};

// The skin id of a key "skin<N>" exactly as SkinKey writes it; empty for any other key.
std::optional<int> SkinId(const std::string& key) {
    if (key.size() < 5 || key.rfind("skin", 0) != 0) return std::nullopt;
    int id = 0;
    const char* end = key.data() + key.size();
    const auto [p, ec] = std::from_chars(key.data() + 4, end, id);
    // from_chars would take "skin07" for 7 as well; comparing with SkinKey's own spelling keeps
    // such keys out.
    if (ec != std::errc() || p != end || id < 0 || economy::SkinKey(id) != key) return std::nullopt;
    return id;
}

// Writes every key of the progress; the caller holds the transaction.
void Write(const SaveProgress& p) {
    using eng::PlayerPrefs;
    PlayerPrefs::SetInt(PrefsKey::COIN, p.coin);
    for (const economy::ModuleInfo& m : economy::Modules())
        PlayerPrefs::SetInt(m.levelKey, p.levels[static_cast<size_t>(m.type)]);
    PlayerPrefs::SetInt(PrefsKey::LEVEL_NUM, p.raceLevel);
    // Skin keys are cleared first, since only setting the bought ones would leave skins the new
    // progress does not own.
    for (const auto& e : PlayerPrefs::Store().Dump())
        if (SkinId(e.key)) PlayerPrefs::DeleteKey(e.key);
    for (int id = 0; id < SaveCode::kMaxSkins; ++id)
        if ((p.skins >> id) & 1) PlayerPrefs::SetInt(economy::SkinKey(id), 1);
    if (p.worn >= 0)
        PlayerPrefs::SetInt(economy::kSkinIndex, p.worn);
    else
        PlayerPrefs::DeleteKey(economy::kSkinIndex);
    if (p.signInDay > 0) {
        PlayerPrefs::SetString(DailySignIn::kDateKey, DailySignIn::DateText(p.signInDate));
        PlayerPrefs::SetInt(DailySignIn::kDayKey, p.signInDay);
    } else {
        PlayerPrefs::DeleteKey(DailySignIn::kDateKey);
        PlayerPrefs::DeleteKey(DailySignIn::kDayKey);
    }
    PlayerPrefs::DeleteKey(DailySignIn::kPaidKey);  // what this phone's days paid is not the code's
    // Unset deletes the key, so each reader falls back on its own default; a stored 0 would mean
    // off.
    for (size_t i = 0; i < std::size(kSwitchKeys); ++i)
        if (p.switches[i] < 0)
            PlayerPrefs::DeleteKey(kSwitchKeys[i]);
        else
            PlayerPrefs::SetInt(kSwitchKeys[i], p.switches[i]);
    if (p.leftAt)
        PlayerPrefs::SetString(economy::kOfflineLeftAt, std::to_string(*p.leftAt));
    else
        PlayerPrefs::DeleteKey(economy::kOfflineLeftAt);
    PlayerPrefs::SetInt(economy::kOfflineGold, p.offlineGold);
    PlayerPrefs::SetInt(economy::kRunGoldUnpaid, p.unpaidRun);
    // runledger::PayOwed takes a missing key for a won run, so a leftover 1 would turn a win into
    // a loss.
    if (p.unpaidLost)
        PlayerPrefs::SetInt(economy::kRunUnpaidLost, 1);
    else
        PlayerPrefs::DeleteKey(economy::kRunUnpaidLost);
}

// The kept record: the code, and after a line feed what the sign-in's days paid.
struct Kept {
    SaveProgress progress;
    std::string paid;
};

std::optional<Kept> ReadKept() {
    const std::string record = eng::PlayerPrefs::GetString(SaveTransfer::kUndoKey, "");
    if (record.empty()) return std::nullopt;
    const size_t lf = record.find('\n');
    // Without a line feed, lf is npos and substr takes the whole record as the code; the paid list
    // is then empty.
    const SaveCode::Read code = SaveCode::Decode(record.substr(0, lf));
    if (!code.progress) {
        eng::Log::Error(std::string("save: the progress kept aside before the last import cannot be read (") +
                        code.why + "); there is nothing to undo");
        return std::nullopt;
    }
    return Kept{*code.progress, lf == std::string::npos ? "" : record.substr(lf + 1)};
}

}  // namespace

SaveProgress SaveTransfer::Read() {
    using eng::PlayerPrefs;
    SaveProgress p;
    p.coin = economy::Coin();
    for (const economy::ModuleInfo& m : economy::Modules())
        p.levels[static_cast<size_t>(m.type)] = economy::Level(m.type);
    p.raceLevel = std::max(PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0), 0);
    for (const auto& e : PlayerPrefs::Store().Dump()) {
        const auto id = SkinId(e.key);
        // A stored -1 counts as not bought, like a missing key. Ids from 63 up have no bit in the
        // mask and are left out.
        if (id && *id < SaveCode::kMaxSkins && PlayerPrefs::GetInt(e.key, -1) != -1) p.skins |= uint64_t{1} << *id;
    }
    const int worn = PlayerPrefs::GetInt(economy::kSkinIndex, -1);
    p.worn = worn >= 0 && worn < SaveCode::kMaxSkins ? worn : -1;
    const auto date = DailySignIn::ParseDate(PlayerPrefs::GetString(DailySignIn::kDateKey, ""));
    const int day = PlayerPrefs::GetInt(DailySignIn::kDayKey, 0);
    // A streak the sign-in cannot read starts anew there; the code says the same by holding none.
    if (date && *date >= 0 && *date <= SaveCode::kLatestDay && day >= 1 && day <= DailySignIn::kDays) {
        // Day and date are set together or not at all, as OutOfRange demands.
        p.signInDay = day;
        p.signInDate = *date;
    }
    for (size_t i = 0; i < std::size(kSwitchKeys); ++i) {
        const int v = PlayerPrefs::GetInt(kSwitchKeys[i], -1);
        p.switches[i] = PlayerPrefs::HasKey(kSwitchKeys[i]) && (v == 0 || v == 1) ? v : -1;
    }
    p.leftAt = OfflineEarningTimer::LeaveTime();
    p.offlineGold = std::max(PlayerPrefs::GetInt(economy::kOfflineGold, 0), 0);
    p.unpaidRun = std::max(PlayerPrefs::GetInt(economy::kRunGoldUnpaid, 0), 0);
    // The flag counts only with gold owed: OutOfRange refuses it alone, and the exported code
    // would not read back.
    p.unpaidLost = p.unpaidRun > 0 && PlayerPrefs::GetInt(economy::kRunUnpaidLost, 0) == 1;
    return p;
}

void SaveTransfer::Import(const SaveProgress& progress) {
    // Taken before Write, since ExportCode reads the store. A second import overwrites this
    // record, so an undo goes back just one import.
    const std::string kept = ExportCode() + "\n" + eng::PlayerPrefs::GetString(DailySignIn::kPaidKey, "");
    eng::PrefsTransaction tx;
    Write(progress);
    eng::PlayerPrefs::SetString(kUndoKey, kept);
    tx.Commit();
    // Lets the next panel count from the imported leave time, even if this launch has already
    // accrued.
    OfflineEarningTimer::AccrueOnNextStart();
    eng::Log::Debug("save: imported " + Summary(progress));
}

std::optional<SaveProgress> SaveTransfer::KeptAside() {
    const auto kept = ReadKept();
    return kept ? std::optional(kept->progress) : std::nullopt;
}

bool SaveTransfer::Undo() {
    const auto kept = ReadKept();
    if (!kept) return false;
    eng::PrefsTransaction tx;
    Write(kept->progress);
    // Must come after Write, which deletes the paid list.
    if (!kept->paid.empty()) eng::PlayerPrefs::SetString(DailySignIn::kPaidKey, kept->paid);
    // With the record gone, a second undo finds nothing and returns false. Progress made since the
    // import is replaced, not merged.
    eng::PlayerPrefs::DeleteKey(kUndoKey);
    tx.Commit();
    OfflineEarningTimer::AccrueOnNextStart();
    eng::Log::Debug("save: the import was undone; back to " + Summary(kept->progress));
    return true;
}

std::string SaveTransfer::Summary(const SaveProgress& p) {
    // The gold shown is p.coin alone; waiting offline gold and an unpaid run are not added.
    return "金币 " + economy::FormatGold(p.coin) + " · 等级 " + std::to_string(p.levels[0]) + "/" +
           std::to_string(p.levels[1]) + "/" + std::to_string(p.levels[2]) + " · 皮肤 " +
           std::to_string(p.SkinCount()) + " · 关卡 " + std::to_string(p.raceLevel);
}
