#pragma once
// What the game-level fuzz targets share: a quiet log and a private assets folder per process,
// whose text resources take the fuzzed bytes.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "tests/support/GameWorld.h"

namespace fuzzworld {

// Made once per process and left as the resource root.
inline const std::filesystem::path& Assets(const std::string& tag) {
    static const std::filesystem::path root = [&] {
        eng::Log::SetStderr(false);
        return testsupport::CopyAssets("fuzz_" + tag);
    }();
    return root;
}

// Replaces a resource file under the assets folder, e.g. "resources/datas/skinData.txt".
inline void Write(const std::filesystem::path& assets, const std::string& relative, std::string_view bytes) {
    std::ofstream out(assets / relative, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes the next piece of the input up to a NUL (the NUL is dropped).
inline std::string_view NextPiece(std::string_view& input) {
    const size_t cut = input.find('\0');
    const std::string_view piece = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    return piece;
}

// A run of the loaded game up to its panel: Play, then frames until the run ends (or a frame
// limit), then the frames that show the panel's delayed collect buttons.
inline void PlayToPanel(int maxFrames) {
    eng::Scene& world = eng::Scene::Current();
    world.RunFrames(5);
    testsupport::Tap("Canvas/LoginPanel/Dialog/ConfirmButton");  // on a first launch
    if (auto* play = world.Find("PlayBtn")) testsupport::Tap(*play);
    for (int frame = 0; frame < maxFrames; ++frame) {
        const GameManager* gm = GameManager::_gameManager;
        if (!gm || gm->gameState == GameState::gameOver || gm->gameState == GameState::none) break;
        world.Tick();
    }
    world.RunFrames(60);
}

// The single or the double collect on the panel; the double one's video ends with its reward, as
// the Android side answers. Both reload the scene.
inline void Collect(bool doubleCollect) {
    eng::Scene& world = eng::Scene::Current();
    const char* const buttons[] = {doubleCollect ? "WinCollectx2Btn" : "WinCollectBtn",
                                   doubleCollect ? "OverCollectx2Btn" : "OverCollectBtn", "WinCollectBtn",
                                   "OverCollectBtn"};
    for (const char* name : buttons) {
        auto* button = world.Find(name);
        if (!button || !testsupport::Tap(*button)) continue;
        if (std::string_view(name).find("x2") != std::string_view::npos)
            eng::MessageQueue::Post("OrbReceive", "recieveMessageFromAndroid", R"({"type":7,"msg":"1"})");
        break;
    }
    world.RunFrames(10);
}

}  // namespace fuzzworld
