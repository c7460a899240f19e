// A start of the whole game on whatever the preference store holds: stored levels, skins, gold,
// switches and the name, of any value and any type. The scene loads, and two short runs play to
// their collect: one won at a finish just ahead, one lost at once, so the settlement adds to
// counters at their limits.
//
// The input is records: one byte picks the key (low 5 bits) and the type (top bits: int, float,
// string), then 4 bytes of value, or for a string its bytes up to a NUL.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

namespace {

const char* const kKeys[] = {"speed_up_level",
                             "gold_level",
                             "earning_level",
                             "level_num",
                             "Skin_Index",
                             "skin0",
                             "skin1",
                             "skin2",
                             "skin3",
                             "skin4",
                             "skin5",
                             "skin6",
                             "skin7",
                             "Coin",
                             "Music",
                             "Shock",
                             "fly_gaming",
                             "switch_terrain",
                             "player_name",
                             "S",
                             "MS",
                             "E",
                             "init_speed",
                             "curr_speed",
                             "run_gold_unpaid",
                             "offline_gold",
                             "offline_left_at",
                             "channel_consent",
                             "steer_hint_runs",
                             "run_gold_unpaid_lost"};

// The finish 10 units ahead of the ball; and a ball that starts just above the ground.
constexpr const char* kWinTrack = R"({"finish":{"z":-30},"bordersSpan":{"fromZ":-60,"toZ":0}})";
constexpr const char* kLossTrack = R"({"player":{"position":[0,0.5,-40]}})";
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void Decode(std::string_view input) {
    while (!input.empty()) {
        const auto head = static_cast<uint8_t>(input.front());
        input.remove_prefix(1);
        const char* key = kKeys[(head & 0x1f) % kKeyCount];
        const int type = head >> 6;  // 0, 1: int; 2: float; 3: string
        if (type == 3) {
            eng::PlayerPrefs::SetString(key, fuzzworld::NextPiece(input));
            continue;
        }
        if (input.size() < 4) return;
        uint32_t bits;
        std::memcpy(&bits, input.data(), 4);
        input.remove_prefix(4);
        if (type == 2) {
            float f;
            std::memcpy(&f, &bits, 4);
            eng::PlayerPrefs::SetFloat(key, f);
        } else {
            eng::PlayerPrefs::SetInt(key, static_cast<int32_t>(bits));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("prefs_startup");
    testsupport::ResetWorld();
    Decode(std::string_view(reinterpret_cast<const char*>(data), size));

    // One tier whatever the stored level, so the fuzzed level lays these tracks.
    fuzzworld::Write(assets, "resources/track/Levels.json",
                     R"({"tiers":[{"levels":[0,0],"track":"track/Track","orders":"TerrainInfo"}]})");
    fuzzworld::Write(assets, "resources/track/Track.json", kWinTrack);
    testsupport::LoadGame();
    eng::Scene::Current().RunFrames(10);
    fuzzworld::PlayToPanel(240);
    // The collect reloads the scene, which reads the track again.
    fuzzworld::Write(assets, "resources/track/Track.json", kLossTrack);
    fuzzworld::Collect(size % 2 == 1);
    fuzzworld::PlayToPanel(240);
    fuzzworld::Collect(size % 2 == 0);
    return 0;
}
