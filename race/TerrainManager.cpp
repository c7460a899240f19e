/*
 * Reads the arrangement records from the tier's asset and moves the terrain pieces to the z
 * positions of one of them. Start parses the asset and files its records in PosInfos under keys
 * from 1, then places startKey's record, or a random one through SwitchTerrain when the stored
 * flag is 1. Both ways end in PlaceArrangement, which also sets CurrTerrainType. When the asset or
 * the key can't be used, an error is logged and no piece moves.
 */
#include "race/TerrainManager.h"

#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/GameManager.h"
#include "race/BezierPath.h"

namespace {

std::optional<TerrainSortType> TypeByName(const std::string& name) {
    static const std::map<std::string, TerrainSortType> kNames{{"A", TerrainSortType::A}, {"B", TerrainSortType::B},
                                                               {"C", TerrainSortType::C}, {"D", TerrainSortType::D},
                                                               {"E", TerrainSortType::E}, {"F", TerrainSortType::F}};
    auto it = kNames.find(name);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
}

// Arrangement key k stands for the k-th of these.
constexpr TerrainSortType kOrders[] = {TerrainSortType::A, TerrainSortType::B, TerrainSortType::C,
                                       TerrainSortType::D, TerrainSortType::E, TerrainSortType::F};
constexpr int kNamedOrders = static_cast<int>(std::size(kOrders));

}  // namespace

// All or nothing: records gather in a local list, and the first bad one drops them all. The
// message counts records from 0, while the arrangement keys count from 1.
std::optional<TerrainInfo> TerrainInfo::Parse(std::string_view text, std::string& error) {
    const auto doc = eng::ParseJson(text, &error);
    if (doc.is_discarded()) return std::nullopt;
    if (!doc.is_object() || !doc.contains("infos") || !doc["infos"].is_array()) {
        error = "no list \"infos\"";
        return std::nullopt;
    }
    const auto& list = doc["infos"];
    if (list.empty()) {
        error = "no records";
        return std::nullopt;
    }
    TerrainInfo out;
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
        if (info.POS.empty()) {
            error = where + "no positions";
            return std::nullopt;
        }
        out.infos.push_back(std::move(info));
    }
    return out;
}

TerrainSortType TerrainManager::OrderOfKey(int key) {
    // Keys 1 to 6 index the table at key - 1, so 3 gives C; 0, negatives and 7 upwards give A.
    return key >= 1 && key <= kNamedOrders ? kOrders[key - 1] : TerrainSortType::A;
}

void TerrainManager::Start() {
    std::string error;
    try {
        if (auto parsed = TerrainInfo::Parse(eng::Resources::LoadDataAsset(infoAsset), error)) terrainInfo = *parsed;
    } catch (const eng::ResourceError& e) {
        error = e.what();
    }
    // Failure is judged by the message alone, so each failing path in Parse must leave one.
    if (!error.empty()) {
        eng::Log::Error(infoAsset + " unusable (" + error + "); the terrain stays as placed");
        return;
    }
    // Record 0 gets key 1; PlaceArrangement takes the 1 off again to find the record.
    for (size_t i = 0; i < terrainInfo.infos.size(); ++i) PosInfos[static_cast<int>(i) + 1] = terrainInfo.infos[i].POS;
    // A chosen key outranks the stored flag, so the random switch is not run as well.
    if (startKey > 0) {
        PlaceArrangement(startKey);
        return;
    }
    if (eng::PlayerPrefs::GetInt(PrefsKey::SWITCH_TERRAIN, 0) == 1) SwitchTerrain();
}

void TerrainManager::SwitchTerrain() {
    const int k = eng::Random::Range(1, static_cast<int>(PosInfos.size()) + 1);
    if (PlaceArrangement(k)) eng::Log::Debug("转换完成: " + std::to_string(k));
}

bool TerrainManager::PlaceArrangement(int k) {
    auto it = PosInfos.find(k);
    // Checked before anything moves, so the track is never left half rearranged. Positions beyond
    // the number of pieces are ignored.
    if (it == PosInfos.end() || it->second.size() < terrains.size()) {
        eng::Log::Error("no terrain arrangement " + std::to_string(k) + " for " + std::to_string(terrains.size()) +
                        " pieces; the terrain stays as placed");
        return false;
    }
    for (size_t i = 0; i < terrains.size(); ++i) {
        auto* piece = terrains[i].get();
        // An empty handle still uses up its index, so the pieces after it keep their own
        // positions.
        if (!piece) continue;
        const eng::Vec3 to{0, 0, it->second[i]};
        // Must be taken before the piece moves, or the shift handed to the paths would be zero. A
        // piece going from z 200 to z 500 shifts its paths by 300.
        const eng::Vec3 by = to - piece->transform().position();
        piece->transform().SetPosition(to);
        // Moving obstacles follow paths in world space: their paths move with their piece.
        for (auto* path : piece->GetComponentsInChildren<BezierPath>(true)) path->Shift(by);
    }
    const size_t record = static_cast<size_t>(k - 1);
    // Keys 1 to 6 are named by the key, whatever type the record holds. Key 7 reads infos[6].type.
    // The size test keeps the index in range, and the key test comes first, so a wrapped record
    // number from key 0 is not used.
    CurrTerrainType =
        k <= kNamedOrders || record >= terrainInfo.infos.size() ? OrderOfKey(k) : terrainInfo.infos[record].type;
    return true;
}
