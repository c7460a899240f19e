#pragma once
// The executable's command line. Parsing never fails hard: a bad option is reported and the
// game starts with the default for it.
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class SdkChoice { Default, Simulated };
// Faults of the simulated channel (--sim-mode), for reliability runs.
enum class SimFault { None, NeverAnswers, AnswersTwice, AnswersGarbage };

struct AppOptions {
    bool help = false;
    bool headless = false;
    bool demo = false;
    bool dumpPrefs = false;
    bool dev = false;
    bool frameStats = false;
    bool verbose = false;            // debug lines on the console too, not only in the log file
    bool reducedMotion = false;      // no shakes or flashes
    int autoplay = 0;                // runs for the built-in pilot; 0: none
    bool autoplayShop = false;       // the pilot buys and wears what it can afford in the menu
    bool autoplayDouble = false;     // the pilot tries the double collect first
    bool economyReport = false;      // the pilot buys the cheapest useful item first until all is bought
    bool difficultyReport = false;   // every skill and the still strategies on every tier, then stop
    int difficultyRuns = 3;          // runs per arrangement and skill in that report
    int rssEvery = 0;                // print resident memory every N pilot runs; 0: never
    int frames = -1;                 // stop after this many game frames; -1: no limit
    std::optional<int> tier, order;  // lay this tier / arrangement, numbered from 1
    int width = 540, height = 960;
    // Pixels the system keeps along the top, right, bottom and left edges (--insets), as a
    // phone's notch and home indicator do.
    int insetTop = 0, insetRight = 0, insetBottom = 0, insetLeft = 0;
    std::optional<unsigned> seed;
    SdkChoice sdk = SdkChoice::Simulated;  // the desktop plays the channel's adverts and login
    SimFault simFault = SimFault::None;
    std::string script, screenshot, prefs, log, font, assets, journal;
    bool exportSave = false;                // print the store's save code and stop
    std::optional<std::string> importSave;  // replace the store's progress by this save code and stop
};

// --dump-prefs with nothing to play: print the store and stop, without starting the game.
inline bool DumpOnly(const AppOptions& o) {
    return o.dumpPrefs && o.autoplay == 0 && o.script.empty() && o.screenshot.empty() && o.frames < 0 && !o.frameStats;
}

struct ParsedOptions {
    AppOptions options;
    std::vector<std::string> errors;  // one line per rejected argument
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
// The --help text.
std::string Usage();

}  // namespace app
