#pragma once
// The terrain pieces of the track and their orders. After a won run the scene starts with a random
// order taken from the arrangement asset ("TerrainInfo" unless the tier names its own); otherwise
// the pieces stay as placed. How many pieces and orders there are is the data's business.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

// The digits spell the order of the pieces.
enum class TerrainSortType { A = 123, B = 132, C = 213, D = 231, E = 312, F = 321 };

struct Info {
    TerrainSortType type = TerrainSortType::A;
    std::vector<float> POS;  // world z of pieces 0, 1, 2, ...
};

struct TerrainInfo {
    std::vector<Info> infos;

    // Reads the asset's JSON: {"infos": [{"type": "A", "POS": [z0, z1, z2]}, ...]}, at least one
    // record. Anything else yields nothing and says why in error.
    static std::optional<TerrainInfo> Parse(std::string_view json, std::string& error);
};

class TerrainManager : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> terrains;
    std::vector<float> lengths;  // of each piece along the track, as laid
    TerrainInfo terrainInfo;
    std::map<int, std::vector<float>> PosInfos;
    TerrainSortType CurrTerrainType = TerrainSortType::A;

    // Set by the scene: the arrangement asset of the tier laid, and an order to put in place at
    // the start whatever the last run was (0: none; headless measurements choose one).
    std::string infoAsset = "TerrainInfo";
    int startKey = 0;
    int tier = 1;  // which tier of the level list was laid, from 1

    void Start() override;
    void SwitchTerrain();
    // Moves the pieces (and the paths of their moving obstacles) to record k's positions.
    bool PlaceArrangement(int key);

    // 1 -> A ... 6 -> F; keys past the named orders take their record's own type.
    static TerrainSortType OrderOfKey(int key);
};
