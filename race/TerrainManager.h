#pragma once
// The three terrain pieces of the track and their six orders. After a won run the scene starts with
// a random order taken from the "TerrainInfo" data asset; otherwise the pieces stay as placed.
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
    std::vector<float> POS;  // world z of pieces 0, 1, 2
};

struct TerrainInfo {
    std::vector<Info> infos;

    static constexpr size_t kRecords = 6;
    // Reads the asset's JSON: {"infos": [{"type": "A", "POS": [z0, z1, z2]}, ... six records]}.
    // Anything else yields nothing and says why in error.
    static std::optional<TerrainInfo> Parse(std::string_view json, std::string& error);
};

class TerrainManager : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> terrains;
    std::vector<float> lengths;  // of each piece along the track, as laid
    TerrainInfo terrainInfo;
    std::map<int, std::vector<float>> PosInfos;
    TerrainSortType CurrTerrainType = TerrainSortType::A;

    void Start() override;
    void SwitchTerrain();

    static TerrainSortType OrderOfKey(int key);  // 1 -> A ... 6 -> F
};
