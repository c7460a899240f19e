#include "engine/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"

namespace eng {

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path DefaultFolder() {
    // A relative XDG_DATA_HOME is to be ignored, as for the preference store.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "skimball";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "skimball";
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "skimball-data";
}

}  // namespace

std::string Application::persistentDataPath() {
    const std::filesystem::path folder = Override().empty() ? DefaultFolder() : Override();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("cannot create the data folder " + folder.string() + ": " + ec.message());
    return folder.string();
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) { Override() = folder; }

}  // namespace eng
