#pragma once
// The level list, assets/resources/track/Levels.json: the tiers in order, each serving a run of
// race levels (the stored "level_num") with its own track file (pieces, finish, borders, moving
// obstacles), its own arrangement asset (the orders the terrain switch picks from) and its look.
// Past the last tier's levels the last tier repeats. The code knows no count of tiers, pieces or
// orders: it lays what the files list.
//
//   {"tiers": [{"name": "草地", "levels": [0, 1], "track": "track/Track", "orders": "TerrainInfo",
//               "look": {"ground": [r, g, b], "track": [r, g, b], "sky": [r, g, b],
//                        "obstacles": [[r, g, b], ...]}}, ...]}
//
// Every tier's "levels" starts one past the tier before it, the first at 0.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "race/TerrainManager.h"

namespace scene {

struct TierLook {
    eng::Color ground{0.42f, 0.74f, 0.36f, 1};
    eng::Color track{0.48f, 0.78f, 0.40f, 1};  // the lane the obstacles stand in
    eng::Color sky{0.55f, 0.8f, 0.98f, 1};
    std::vector<eng::Color> obstacles{{0.55f, 0.45f, 0.38f, 1}};  // picked by an obstacle's "paint"
    eng::Color Paint(int index) const;                            // an index outside the palette takes the first colour
};

struct Tier {
    std::string name;
    int firstLevel = 0, lastLevel = 0;
    std::string track = "track/Track";   // data asset of the pieces, finish, borders and movers
    std::string orders = "TerrainInfo";  // data asset of the arrangement records
    TierLook look;
};

// Which tier and order to lay instead of the stored level's (headless measurements, --tier and
// --order); numbered from 1, unset: as the game chooses.
struct LevelPick {
    std::optional<int> tier;
    std::optional<int> order;
};
void SetLevelPick(const LevelPick& pick);
const LevelPick& CurrentLevelPick();

class LevelList {
public:
    static constexpr const char* kAsset = "track/Levels";
    static constexpr size_t kLimit = 64 * 1024;

    // The shipped list; a missing or broken one is logged and a list of the one built-in tier
    // (track/Track with the "TerrainInfo" orders) stands in. Never empty.
    static LevelList Load();
    // Strict: anything off yields nothing and says why in error.
    static std::optional<LevelList> Parse(std::string_view json, std::string& error);
    static LevelList BuiltIn();

    const std::vector<Tier>& tiers() const { return tiers_; }
    // The tier index for a stored race level: below 0 the first, past the list the last.
    size_t TierOfLevel(int level) const;

private:
    std::vector<Tier> tiers_;
};

// A tier's files, read and checked: its track (an object with at least one piece) and its orders
// (each record placing every piece).
struct TierData {
    nlohmann::json track;
    TerrainInfo orders;
};
constexpr size_t kTrackLimit = 4 * 1024 * 1024;  // a long track with many pieces runs to megabytes
std::optional<TierData> LoadTier(const Tier& tier, std::string& error);

}  // namespace scene
