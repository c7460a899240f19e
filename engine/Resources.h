#pragma once
// Text resources, data assets and files of the application package, all read from the assets folder.
//   LoadText("datas/AffixedGolds")   -> <assets>/resources/datas/AffixedGolds.txt
//   LoadDataAsset("TerrainInfo")     -> <assets>/resources/TerrainInfo.json
//   PackagePath("BaokCK.txt")        -> "jar:file://" + DataPath() + "!/assets/BaokCK.txt"
//   ReadPackageFile(that url)        -> <assets>/package/BaokCK.txt
// A missing resource throws ResourceError, which callers catch and log. So does one larger than
// the read's limit, before it is read: each caller passes the limit its file needs (a word list a
// few MB, tables and texts far less), or gets the default.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // Every shipped table, text and data asset is under 10 KB.
    static constexpr size_t kDefaultLimit = 256 * 1024;

    // The assets folder. Default: $SKIMBALL_ASSETS, else the folder the build was made from.
    static void SetRoot(const std::filesystem::path& assetsDir);
    static const std::filesystem::path& Root();

    static std::string LoadText(std::string_view path, size_t limit = kDefaultLimit);
    static std::string LoadDataAsset(std::string_view path, size_t limit = kDefaultLimit);

    // The installed package's path, as the game builds package URLs from it.
    static std::string DataPath();
    static std::string PackagePath(std::string_view name);

    // Maps a package URL (or a plain file path) to the file on disk. Package URLs may not climb out
    // of the package with "..". Throws ResourceError for a URL that is not ours.
    static std::filesystem::path ResolvePackageFile(std::string_view url);
    static std::string ReadPackageFile(std::string_view url, size_t limit = kDefaultLimit);

    // Whole file as bytes; throws ResourceError when it cannot be read or holds more than limit
    // bytes (also a file that grows while it is read, or a device that never ends).
    static std::string ReadFile(const std::filesystem::path& file, size_t limit = kDefaultLimit);
};

}  // namespace eng
