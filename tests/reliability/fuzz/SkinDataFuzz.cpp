// "datas/skinData" through the shop's reader, over the eight records the scene has.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Resources.h"
#include "game/SkinSerial.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("skin_data");
    // Write closes its stream on return, so the input is on disk before LoadText reads the
    // resource below.
    fuzzworld::Write(assets, "resources/datas/skinData.txt",
                     std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<SkinSerial> skins(8);
    const int filled = ReadSkinData(eng::Resources::LoadText("datas/skinData"), skins);
    // A partial fill, even 0 records, passes; the reader must not grow or shrink the vector it is
    // given.
    if (filled < 0 || filled > 8 || skins.size() != 8) __builtin_trap();
    return 0;
}
