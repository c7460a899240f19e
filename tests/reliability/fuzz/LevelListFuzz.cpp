// The level list (track/Levels.json) through the scene's builder, at a fuzzed stored level, then a
// run on whatever tier it lays: any text builds a scene that loads, plays to its panel and collects.
#include <cstdint>
#include <string_view>

#include "engine/PrefsStore.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("level_list");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const int level = input.empty() ? 0 : static_cast<signed char>(input.front());
    fuzzworld::Write(assets, "resources/track/Levels.json", input.empty() ? input : input.substr(1));
    testsupport::ResetWorld();
    eng::PlayerPrefs::SetInt("level_num", level);
    testsupport::LoadGame();
    fuzzworld::PlayToPanel(240);
    fuzzworld::Collect(false);
    return 0;
}
