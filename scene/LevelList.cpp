/*
 * Turns the level list's JSON into ordered tiers, finds the tier for a stored level and reads that
 * tier's files. Load hands the text to Parse and falls back on BuiltIn; Parse fills each Tier
 * through the Read helpers, which leave the default in place when a key is absent. LoadTier then
 * checks a tier's track against its orders before either is handed out. The level pick is kept
 * apart, as one value shared by the whole program.
 */
#include "scene/LevelList.h"

#include <algorithm>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace scene {

namespace {

using json = nlohmann::json;

LevelPick& Pick() {
    static LevelPick pick;
    return pick;
}

// An absent key is a success and leaves out as it was. A present one is written only after all
// three numbers pass, with alpha set to 1.
bool ReadColor(const json& node, const char* key, eng::Color& out, std::string& error) {
    if (!node.contains(key)) return true;
    const json& v = node[key];
    if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& c) {
            return c.is_number() && c.get<double>() >= 0 && c.get<double>() <= 1;
        })) {
        error = std::string("\"") + key + "\" is not three numbers from 0 to 1";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1};
    return true;
}

bool ReadLook(const json& node, TierLook& look, std::string& error) {
    if (!node.is_object()) {
        error = "\"look\" is not an object";
        return false;
    }
    if (!ReadColor(node, "ground", look.ground, error) || !ReadColor(node, "track", look.track, error) ||
        !ReadColor(node, "sky", look.sky, error))
        return false;
    if (node.contains("obstacles")) {
        const json& list = node["obstacles"];
        if (!list.is_array() || list.empty()) {
            error = "\"obstacles\" is not a list of colours";
            return false;
        }
        // A given palette replaces the default colour rather than adding to it. A bad entry
        // further on leaves look part filled, which does no harm as Parse then drops the whole
        // list.
        look.obstacles.clear();
        for (const json& c : list) {
            eng::Color color;
            // Wraps the bare colour in an object so that ReadColor can check it; the message about
            // key "c" would tell the reader nothing, so it is replaced.
            if (!ReadColor(json{{"c", c}}, "c", color, error)) {
                error = "an obstacle colour is not three numbers from 0 to 1";
                return false;
            }
            look.obstacles.push_back(color);
        }
    }
    return true;
}

bool ReadAsset(const json& node, const char* key, std::string& out, std::string& error) {
    if (!node.contains(key)) return true;
    if (!node[key].is_string() || node[key].get<std::string>().empty()) {
        error = std::string("\"") + key + "\" is not a resource name";
        return false;
    }
    out = node[key].get<std::string>();
    return true;
}

}  // namespace

void SetLevelPick(const LevelPick& pick) { Pick() = pick; }
const LevelPick& CurrentLevelPick() { return Pick(); }

eng::Color TierLook::Paint(int index) const {
    // The same brown as the default palette, so an emptied list still gives a colour.
    if (obstacles.empty()) return {0.55f, 0.45f, 0.38f, 1};
    if (index < 0 || static_cast<size_t>(index) >= obstacles.size()) return obstacles.front();
    return obstacles[static_cast<size_t>(index)];
}

LevelList LevelList::BuiltIn() {
    LevelList list;
    // Covers level 0 only, but TierOfLevel gives the last tier to anything higher, so this one
    // tier serves every level.
    list.tiers_.push_back(Tier{"builtin", 0, 0, "track/Track", "TerrainInfo", {}});
    return list;
}

std::optional<LevelList> LevelList::Parse(std::string_view text, std::string& error) {
    const json doc = eng::ParseJson(text, &error);
    if (doc.is_discarded()) return std::nullopt;
    if (!doc.is_object() || !doc.contains("tiers") || !doc["tiers"].is_array() || doc["tiers"].empty()) {
        error = "no list \"tiers\" with a tier in it";
        return std::nullopt;
    }
    LevelList out;
    // The first level the coming tier must start at; it keeps the tiers free of gaps and overlaps,
    // which TierOfLevel relies on.
    int next = 0;
    for (const json& node : doc["tiers"]) {
        const std::string where = "tier " + std::to_string(out.tiers_.size() + 1) + ": ";
        if (!node.is_object()) {
            error = where + "not an object";
            return std::nullopt;
        }
        Tier tier;
        tier.name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                      : "tier" + std::to_string(out.tiers_.size() + 1);
        // Missing levels become a null value, which fails the array test below and gets the same
        // message.
        const json& levels = node.contains("levels") ? node["levels"] : json();
        if (!levels.is_array() || levels.size() != 2 || !levels[0].is_number_integer() ||
            !levels[1].is_number_integer()) {
            error = where + "\"levels\" is not two whole numbers";
            return std::nullopt;
        }
        const long long first = levels[0].get<long long>(), last = levels[1].get<long long>();
        // With a first tier of 0 to 1, the second must start at 2. The upper bound keeps the casts
        // to int and the + 1 for the next tier from overflowing.
        if (first != next || last < first || last >= (1LL << 30)) {
            error = where + "\"levels\" must run from " + std::to_string(next) + " to a level no lower";
            return std::nullopt;
        }
        tier.firstLevel = static_cast<int>(first);
        tier.lastLevel = static_cast<int>(last);
        next = tier.lastLevel + 1;
        std::string why;
        if (!ReadAsset(node, "track", tier.track, why) || !ReadAsset(node, "orders", tier.orders, why) ||
            (node.contains("look") && !ReadLook(node["look"], tier.look, why))) {
            error = where + why;
            return std::nullopt;
        }
        out.tiers_.push_back(std::move(tier));
    }
    return out;
}

LevelList LevelList::Load() {
    std::string error;
    try {
        // A parse failure and a failed read both end at the log line below with their reason in
        // error.
        if (auto list = Parse(eng::Resources::LoadDataAsset(kAsset, kLimit), error)) return *list;
    } catch (const eng::ResourceError& e) {
        error = e.what();
    }
    eng::Log::Error(std::string("levels: ") + kAsset + " unusable (" + error +
                    "); only the built-in first tier is laid");
    return BuiltIn();
}

size_t LevelList::TierOfLevel(int level) const {
    // The first tier whose end reaches the level is the right one, since the ends ascend. With
    // ends 1 and 5, levels -3 and 1 give index 0, 2 gives 1, and 9 falls through to the last, also
    // 1.
    for (size_t i = 0; i < tiers_.size(); ++i)
        if (level <= tiers_[i].lastLevel) return i;
    return tiers_.empty() ? 0 : tiers_.size() - 1;
}

std::optional<TierData> LoadTier(const Tier& tier, std::string& error) {
    TierData data;
    try {
        // Preset for a file that parses but holds something else, such as a list.
        std::string why = "not an object";
        data.track = eng::ParseJson(eng::Resources::LoadDataAsset(tier.track, kTrackLimit), &why);
        if (data.track.is_discarded() || !data.track.is_object()) {
            error = tier.track + " is not a JSON object (" + why + ")";
            return std::nullopt;
        }
        const json& pieces = data.track.contains("terrain") ? data.track["terrain"] : json();
        if (!pieces.is_array() || pieces.empty()) {
            error = tier.track + " lists no \"terrain\" pieces";
            return std::nullopt;
        }
        // The same parser TerrainManager uses at its start, so the orders are held to the same
        // rules here.
        auto orders = TerrainInfo::Parse(eng::Resources::LoadDataAsset(tier.orders), why);
        if (!orders) {
            error = tier.orders + ": " + why;
            return std::nullopt;
        }
        // Every record is checked, since the random switch may pick any of them. With 4 pieces, a
        // record of 3 positions fails the tier and one of 5 passes. The message counts from 1, as
        // the arrangement keys do.
        for (size_t k = 0; k < orders->infos.size(); ++k)
            if (orders->infos[k].POS.size() < pieces.size()) {
                error = tier.orders + ": record " + std::to_string(k + 1) + " places " +
                        std::to_string(orders->infos[k].POS.size()) + " of " + std::to_string(pieces.size()) +
                        " pieces";
                return std::nullopt;
            }
        data.orders = std::move(*orders);
    } catch (const eng::ResourceError& e) {
        error = e.what();
        return std::nullopt;
    }
    return data;
}

}  // namespace scene
