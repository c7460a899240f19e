#pragma once
// Where the application keeps its own files.
#include <filesystem>
#include <string>

namespace eng {

class Application {
public:
    // The app's data folder, made on first use: $XDG_DATA_HOME/skimball, else
    // ~/.local/share/skimball, unless a folder was set with SetPersistentDataPath.
    static std::string persistentDataPath();
    // Tests and the executable point it elsewhere; an empty path restores the default.
    static void SetPersistentDataPath(const std::filesystem::path& folder);
};

}  // namespace eng
