#pragma once
// Where the application keeps its own files, and whether it is paused.
#include <filesystem>
#include <string>

namespace eng {

// Why the application may be paused; it is paused while any of them holds.
enum class PauseReason : unsigned {
    Background = 1,  // the host put the app away (minimised, another app in front)
    Covered = 2,     // a platform activity covers the game (a full-screen advert)
    Player = 4,      // the player paused the run; the app itself stays in front
};

class Application {
public:
    // The app's data folder, made on first use: $XDG_DATA_HOME/skimball, else
    // ~/.local/share/skimball, unless a folder was set with SetPersistentDataPath.
    static std::string persistentDataPath();
    // Tests and the executable point it elsewhere; an empty path restores the default.
    static void SetPersistentDataPath(const std::filesystem::path& folder);
    // Where the app keeps what it writes about itself (its log): $XDG_STATE_HOME/skimball, else
    // ~/.local/state/skimball. Not made here.
    static std::filesystem::path stateFolder();

    // Sets or clears one reason. While paused the frame loops run no game frame: no game time
    // passes and the game takes no input. When the app goes away or comes back (the window or an
    // advert, not the player's own pause), every component of the current scene hears
    // OnApplicationPause. Paused by the player alone, the loops still run interface frames
    // (Scene::TickInterface), so the pause panel can be pressed.
    static void SetPaused(PauseReason reason, bool on);
    static bool isPaused();
    static bool isPaused(PauseReason reason);
    // Paused, and by nothing but the player.
    static bool pausedByPlayerOnly();
    static void ResetForTests();
};

}  // namespace eng
