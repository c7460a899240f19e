// The "TerrainInfo" data asset through the terrain manager's start, with the order switch on, so a
// parsed arrangement is also placed.
#include <cstdint>
#include <string_view>

#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "race/TerrainManager.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("terrain_info");
    fuzzworld::Write(assets, "resources/TerrainInfo.json", std::string_view(reinterpret_cast<const char*>(data), size));

    testsupport::ResetWorld();
    eng::PlayerPrefs::SetInt("switch_terrain", 1);
    auto& world = eng::Scene::Current();
    auto& manager = world.CreateObject("TerrainManager").AddComponent<TerrainManager>();
    for (const char* name : {"Terrain0", "Terrain1", "Terrain2"})
        manager.terrains.push_back(world.CreateObject(name).handle());
    world.Tick();
    return 0;
}
