/*
 * Loads the table of terrain arrangements once at start and, when the stored SWITCH_TERRAIN flag
 * is 1, moves the pieces to a randomly drawn one. TerrainInfo::Parse checks the text and returns a
 * full table or nothing; Start then copies the positions into PosInfos under keys 1 to 6, which
 * SwitchTerrain draws from. If loading or parsing fails, the error is logged and the pieces are
 * not moved.
 */
#include "race/TerrainManager.h"

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/GameManager.h"

namespace {

std::optional<TerrainSortType> TypeByName(const std::string& name) {
    static const std::map<std::string, TerrainSortType> kNames{{"A", TerrainSortType::A}, {"B", TerrainSortType::B},
                                                               {"C", TerrainSortType::C}, {"D", TerrainSortType::D},
                                                               {"E", TerrainSortType::E}, {"F", TerrainSortType::F}};
    auto it = kNames.find(name);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<TerrainInfo> TerrainInfo::Parse(std::string_view text, std::string& error) {
    const auto doc = eng::ParseJson(text, &error);
    if (doc.is_discarded()) return std::nullopt;
    if (!doc.is_object() || !doc.contains("infos") || !doc["infos"].is_array()) {
        error = "no list \"infos\"";
        return std::nullopt;
    }
    const auto& list = doc["infos"];
    if (list.size() < kRecords) {
        error = std::to_string(list.size()) + " records, " + std::to_string(kRecords) + " needed";
        return std::nullopt;
    }
    TerrainInfo out;
    // Each record is checked, also those past the sixth, so one bad entry at the end rejects the
    // whole table even though Start reads only the first six.
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& rec = list[i];
        const std::string where = "record " + std::to_string(i) + ": ";
        if (!rec.is_object() || !rec.contains("type") || !rec["type"].is_string() || !rec.contains("POS") ||
            !rec["POS"].is_array()) {
            error = where + "needs \"type\" and \"POS\"";
            return std::nullopt;
        }
        const auto type = TypeByName(rec["type"].get<std::string>());
        if (!type) {
            error = where + "unknown type " + rec["type"].get<std::string>();
            return std::nullopt;
        }
        Info info{*type, {}};
        for (const auto& z : rec["POS"]) {
            if (!z.is_number()) {
                error = where + "a position is not a number";
                return std::nullopt;
            }
            info.POS.push_back(z.get<float>());
        }
        if (info.POS.size() < 3) {
            error = where + std::to_string(info.POS.size()) + " positions, 3 needed";
            return std::nullopt;
        }
        out.infos.push_back(std::move(info));
    }
    return out;
}

TerrainSortType TerrainManager::OrderOfKey(int key) {
    static constexpr TerrainSortType kOrders[] = {TerrainSortType::A, TerrainSortType::B, TerrainSortType::C,
                                                  TerrainSortType::D, TerrainSortType::E, TerrainSortType::F};
    // Key 4 gives kOrders[3], which is D, order 231; keys outside 1 to 6, such as 0 or 7, fall
    // back to A instead of reading past the array.
    return key >= 1 && key <= 6 ? kOrders[key - 1] : TerrainSortType::A;
}

void TerrainManager::Start() {
    std::string error;
    try {
        if (auto parsed = TerrainInfo::Parse(eng::Resources::LoadDataAsset("TerrainInfo"), error))
            terrainInfo = *parsed;
    } catch (const eng::ResourceError& e) {
        error = e.what();
    }
    // A filled error is the one sign of failure here, whether loading threw or Parse refused the
    // text; returning now keeps the loop below from indexing an empty list.
    if (!error.empty()) {
        eng::Log::Error("TerrainInfo unusable (" + error + "); the terrain stays as placed");
        return;
    }
    for (int k = 1; k <= static_cast<int>(TerrainInfo::kRecords); ++k)
        PosInfos[k] = terrainInfo.infos[static_cast<size_t>(k - 1)].POS;
    if (eng::PlayerPrefs::GetInt(PrefsKey::SWITCH_TERRAIN, 0) == 1) SwitchTerrain();
}

void TerrainManager::SwitchTerrain() {
    const int k = eng::Random::Range(1, 7);
    auto it = PosInfos.find(k);
    if (it == PosInfos.end() || it->second.size() < 3) {
        eng::Log::Error("no terrain arrangement " + std::to_string(k) + "; the terrain stays as placed");
        return;
    }
    for (size_t i = 0; i < 3 && i < terrains.size(); ++i)
        if (auto* piece = terrains[i].get()) piece->transform().SetPosition({0, 0, it->second[i]});
    // The order is taken from the key, not from the record's type field, so the asset has to list
    // its records from A to F for the two to agree.
    CurrTerrainType = OrderOfKey(k);
    eng::Log::Debug("转换完成: " + std::to_string(k));
}
