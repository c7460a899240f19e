#pragma once
// One run of the race laid and flown headless, for measuring how hard a tier is: the game scene
// is loaded afresh for a stored race level and one arrangement of its pieces, the run is started,
// and a hand holds the joystick as a thumb would until the run ends. Everything comes from the
// seeds, so the same trial gives the same run.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "race/PilotSkill.h"

namespace app {

// A tier as the measurement sees it: the stored race level that lays it and its arrangements.
struct TrialTier {
    std::string name;
    int level = 0;   // a "level_num" this tier serves
    int orders = 1;  // arrangement keys 1..orders
    int number = 1;  // its place in the level list, from 1
};

// The tiers of the level list, first to last.
std::vector<TrialTier> TrialTiers();

struct TrialResult {
    bool won = false;
    bool stuck = false;       // still going at the time limit
    bool fell = false;        // lost by dropping to the ground rather than on an obstacle
    eng::Vec3 end{};          // where the ball was when the run ended
    int gold = 0;             // what a single collect pays: the run's gold, times the place after a win
    int runGold = 0;          // the run's gold before the place
    double expectedGold = 0;  // gold with the place factor's mean in place of its draw
    float seconds = 0;        // of flight
    int rings = 0;
    float affixed = 0;  // distance flown affixed
};

// The mean place factor of a won run of this gold: seven rivals are drawn around it, and only a
// place on the podium multiplies (x10, x5, x2).
double MeanPlaceFactor(int gold);

// The joystick's deflection the hand holds in a frame of the run (frame 0 is the first), or
// nothing while no finger is on it. The first frame of a hold presses at the stick's centre.
using TrialHand = std::function<std::optional<eng::Vec2>(int frame)>;

// Lays the tier at the arrangement key (0: as the scene places it) and flies one run. The scene
// "Game" must be registered; the preference store in place is used and its race level written.
TrialResult PlayTrial(eng::Scene& scene, const TrialTier& tier, int order, const TrialHand& hand, uint32_t seed);

// The built-in pilot at a skill, seeded.
TrialHand PilotHand(eng::Scene& scene, const PilotSkill& skill, uint64_t seed);

// A hand that stops steering: press, one drag to the deflection, hold for holdSeconds, let go.
struct StillStrategy {
    eng::Vec2 drag;
    float holdSeconds = 1;
    std::string Name() const;
};
TrialHand StillHand(const StillStrategy& strategy);
// The strategies the measurement tries: every direction in `directions` steps round, at each
// of the amounts, held for each of the times, and a press with no drag at all.
std::vector<StillStrategy> StillGrid(int directions, const std::vector<float>& amounts,
                                     const std::vector<float>& holds);

}  // namespace app
