#pragma once
// How hard each tier is and how well skill pays, measured: the pilot at each named skill flies
// every arrangement of every tier a few times, and the strategies that stop steering (press,
// drag once, hold, let go) fly them all; each tier gets its win rate, mean gold, mean run length
// and rings per skill, and the best gold any still strategy took. Headless and seeded: the same
// seed prints the same report.
#include <cstdint>
#include <string>
#include <vector>

#include "app/RaceTrial.h"
#include "engine/Scene.h"
#include "race/PilotSkill.h"

namespace app {

struct SkillFigures {
    int runs = 0, wins = 0, falls = 0;
    long gold = 0;  // summed over the runs
    double expectedGold = 0;
    double seconds = 0;
    long rings = 0;
    std::vector<int> winsByOrder, runsByOrder;  // index: arrangement key - 1
    double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
    double MeanGold() const { return runs ? static_cast<double>(gold) / runs : 0; }
    double MeanExpectedGold() const { return runs ? expectedGold / runs : 0; }
    double MeanSeconds() const { return runs ? seconds / runs : 0; }
    double MeanRings() const { return runs ? static_cast<double>(rings) / runs : 0; }
};

// A still strategy is flown on every arrangement; what it earns is its mean over them, with a
// win's place factor at its mean (a draw: among many strategies some draw well by luck alone).
struct StillFigures {
    int runs = 0, wins = 0;
    double bestGold = 0;   // the best strategy's mean gold per run, place factors at their mean
    std::string best;      // that strategy
    int bestRun = 0;       // the most gold of any single run
    std::string firstWin;  // one that won, if any did
};

// The seed of one trial, from the report's seed and what the trial is.
uint32_t TrialSeed(uint32_t seed, int skill, int tier, int order, int run);

// runsPerOrder runs of each arrangement at the skill.
SkillFigures MeasureSkill(eng::Scene& scene, const TrialTier& tier, int tierIndex, const PilotSkill& skill,
                          int runsPerOrder, uint32_t seed);
// Every strategy on every arrangement.
StillFigures MeasureStill(eng::Scene& scene, const TrialTier& tier, int tierIndex,
                          const std::vector<StillStrategy>& grid, uint32_t seed);
// The grid the report tries: 16 directions, amounts from a touch to a full drag (many near the one
// that holds the height), held a second.
std::vector<StillStrategy> ReportStillGrid();

// Loads the game scene and prints the report to stdout; 0 when every tier was measured.
int RunDifficultyReport(eng::Scene& scene, int runsPerOrder, uint32_t seed);

}  // namespace app
