/*
 * Maps resource names and package URLs to files under one assets root and reads them whole, up to
 * a size limit. The Load and ReadPackageFile calls first resolve a path, refusing names that would
 * leave their folder, and then share ReadFile for the checks and the reading. The root is settled
 * at first use and can be replaced by SetRoot, which affects the paths resolved after it.
 */
#include "engine/Resources.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#ifndef SKIMBALL_ASSETS_DIR
#define SKIMBALL_ASSETS_DIR "assets"
#endif

namespace eng {

namespace {

std::filesystem::path& RootRef() {
    static std::filesystem::path root = [] {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("SKIMBALL_ASSETS"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(SKIMBALL_ASSETS_DIR);
    }();
    return root;
}

// Compares whole path parts, so "a/../b" is refused while "a..b" passes. An absolute path is
// refused too, because joining it to the root with / would discard the root.
bool Climbs(const std::filesystem::path& relative) {
    for (const auto& part : relative) {
        if (part == "..") return true;
    }
    return relative.is_absolute();
}

std::filesystem::path UnderResources(std::string_view path, const char* extension) {
    std::filesystem::path rel(std::string(path) + extension);
    // The empty name is tested on its own, since with the extension added it would look like a
    // file called ".txt".
    if (path.empty() || Climbs(rel)) throw ResourceError("bad resource path: " + std::string(path));
    return RootRef() / "resources" / rel;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& assetsDir) { RootRef() = assetsDir; }
const std::filesystem::path& Resources::Root() { return RootRef(); }

std::string Resources::ReadFile(const std::filesystem::path& file, size_t limit) {
    std::error_code ec;
    // Tested before opening, because some platforms let a directory be opened as a stream and fail
    // only on reading.
    if (std::filesystem::is_directory(file, ec)) throw ResourceError("resource not found: " + file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("resource not found: " + file.string());
    const auto tooLarge = [&](const std::string& size) {
        return ResourceError("resource too large: " + file.string() + " (" + size + ", limit " + std::to_string(limit) +
                             " bytes)");
    };
    // The size on disk refuses a large file before a byte is read; the bounded read below catches
    // what has no size (a pipe, a device) or grows meanwhile.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    // When the size cannot be told, ec is set and the loop below enforces the limit by itself.
    if (!ec && size > limit) throw tooLarge(std::to_string(size) + " bytes");
    std::string out;
    char chunk[16 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last chunk is usually short, so gcount gives the bytes that really arrived.
        out.append(chunk, static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so what is held exceeds the limit by at most one chunk of 16
        // KB.
        if (out.size() > limit) throw tooLarge("more");
    }
    // Reaching the end sets the eof and fail bits; bad is left for a real read error.
    if (in.bad()) throw ResourceError("resource cannot be read: " + file.string());
    return out;
}

std::string Resources::LoadText(std::string_view path, size_t limit) {
    return ReadFile(UnderResources(path, ".txt"), limit);
}
std::string Resources::LoadDataAsset(std::string_view path, size_t limit) {
    return ReadFile(UnderResources(path, ".json"), limit);
}

std::string Resources::DataPath() { return RootRef().string(); }

std::string Resources::PackagePath(std::string_view name) {
    return "jar:file://" + DataPath() + "!/assets/" + std::string(name);
}

std::filesystem::path Resources::ResolvePackageFile(std::string_view url) {
    // Built from the current root, so a URL made before SetRoot changed it no longer matches.
    const std::string prefix = "jar:file://" + DataPath() + "!/assets/";
    if (url.substr(0, prefix.size()) != prefix) {
        if (url.starts_with("jar:")) throw ResourceError("not a file of this package: " + std::string(url));
        return std::filesystem::path(url);
    }
    std::string_view rest = url.substr(prefix.size());
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);  // "!/assets//name" is legal
    // Made after the leading slashes are gone, as Climbs would refuse a rooted path.
    std::filesystem::path rel{std::string(rest)};
    if (rest.empty() || Climbs(rel)) throw ResourceError("bad package path: " + std::string(url));
    return RootRef() / "package" / rel;
}

std::string Resources::ReadPackageFile(std::string_view url, size_t limit) {
    return ReadFile(ResolvePackageFile(url), limit);
}

}  // namespace eng
