#pragma once
// What the game-level fuzz targets share: a quiet log and a private assets folder per process,
// whose text resources take the fuzzed bytes.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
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

}  // namespace fuzzworld
