// The track file (track/Track.json) through the scene's builder, then a run on whatever it lays
// out: any text builds a scene that loads, plays to its panel and collects.
#include <cstdint>
#include <string_view>

#include "tests/reliability/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("track");
    fuzzworld::Write(assets, "resources/track/Track.json", std::string_view(reinterpret_cast<const char*>(data), size));
    testsupport::ResetWorld();
    testsupport::LoadGame();
    fuzzworld::PlayToPanel(240);
    fuzzworld::Collect(false);
    return 0;
}
