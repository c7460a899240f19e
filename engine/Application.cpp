/*
 * Picks the folders for the game's data and state, and tracks why the game is paused. Pause
 * reasons are bits of one shared word, so they overlap freely and isPaused() stays true until the
 * last is cleared. The current scene hears only when the reasons other than the player's own,
 * taken together, begin or end.
 */
#include "engine/Application.h"

#include <cstdlib>
#include <system_error>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {

// An empty path means no override, so setting one brings DefaultFolder back.
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}

unsigned& PauseReasons() {
    static unsigned reasons = 0;
    return reasons;
}

std::filesystem::path DefaultFolder() {
    // A relative XDG_DATA_HOME is to be ignored, as for the preference store.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "skimball";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "skimball";
    std::error_code ec;
    // The error_code form reports failure without throwing; "." then stands in for the working
    // directory.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "skimball-data";
}

}  // namespace

// Only works out the path: nothing is created, and the data folder's override has no effect here.
std::filesystem::path Application::stateFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "skimball";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "state" / "skimball";
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : here) / "skimball-state";
}

std::string Application::persistentDataPath() {
    const std::filesystem::path folder = Override().empty() ? DefaultFolder() : Override();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A failure is only logged and the path is still returned, so callers must expect their writes
    // to fail.
    if (ec) Log::Error("cannot create the data folder " + folder.string() + ": " + ec.message());
    return folder.string();
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) { Override() = folder; }

namespace {
// The player's pause is the game's own: nothing went away, so nobody is told.
constexpr unsigned kAway = ~static_cast<unsigned>(PauseReason::Player);
}  // namespace

void Application::SetPaused(PauseReason reason, bool on) {
    const bool wasAway = (PauseReasons() & kAway) != 0;
    const auto bit = static_cast<unsigned>(reason);
    // Whatever pauses, the finger's drag ends with it.
    if (on && !(PauseReasons() & bit)) EventSystem::EndDrags();
    PauseReasons() = on ? (PauseReasons() | bit) : (PauseReasons() & ~bit);
    const bool away = (PauseReasons() & kAway) != 0;
    // With Player set, adding a second reason calls SetPaused(true), a third calls nothing, and
    // SetPaused(false) comes once only Player is left.
    if (away != wasAway) Scene::Current().SetPaused(away);
}

bool Application::isPaused() { return PauseReasons() != 0; }

bool Application::isPaused(PauseReason reason) { return (PauseReasons() & static_cast<unsigned>(reason)) != 0; }

// Compares the whole word, so it is false as soon as another reason holds too.
bool Application::pausedByPlayerOnly() { return PauseReasons() == static_cast<unsigned>(PauseReason::Player); }

void Application::ResetForTests() { PauseReasons() = 0; }

}  // namespace eng
