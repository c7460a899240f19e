#pragma once
// What the game-level fuzz targets share: a quiet log and a private assets folder per process,
// whose text resources take the fuzzed bytes.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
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

// One run of the loaded game to its panel and the collect: Play, frames until the run ends (or
// a frame limit), then the single or the double collect, and the frames of the reload after it.
inline void PlayRun(bool doubleCollect, int maxFrames = 600) {
    eng::Scene& world = eng::Scene::Current();
    world.RunFrames(5);
    testsupport::Tap("Canvas/LoginPanel/Dialog/ConfirmButton");  // on a first launch
    if (auto* play = world.Find("PlayBtn")) testsupport::Tap(*play);
    for (int frame = 0; frame < maxFrames; ++frame) {
        const GameManager* gm = GameManager::_gameManager;
        if (!gm || gm->gameState == GameState::gameOver || gm->gameState == GameState::none) break;
        world.Tick();
    }
    world.RunFrames(60);  // the panel and its delayed collect buttons
    const char* const buttons[] = {doubleCollect ? "WinCollectx2Btn" : "WinCollectBtn",
                                   doubleCollect ? "OverCollectx2Btn" : "OverCollectBtn", "WinCollectBtn",
                                   "OverCollectBtn"};
    for (const char* name : buttons)
        if (auto* button = world.Find(name); button && testsupport::Tap(*button)) break;
    world.RunFrames(10);
}

}  // namespace fuzzworld
