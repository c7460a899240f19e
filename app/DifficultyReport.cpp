/*
 * Measures the tiers by playing whole trials on one scene and folding each TrialResult into sums
 * that are printed tier by tier. RunDifficultyReport loads the game scene once, then for each tier
 * runs MeasureSkill per skill and MeasureStill over the grid. Every trial takes its seed from
 * TrialSeed, so its seed depends on which trial it is and not on what was played before it. The
 * sums stay raw until printing, where the means are taken.
 */
#include "app/DifficultyReport.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "game/DailySignIn.h"
#include "scene/GameScene.h"

namespace app {

namespace {

constexpr int kStillSkill = 99;  // stands for the still strategies in TrialSeed

void Line(const char* label, const SkillFigures& f) {
    std::printf("  %-9s win %5.1f%% (%d/%d)  gold %6.0f  run %5.1f s  rings %4.1f  falls %d  by arrangement", label,
                100 * f.WinRate(), f.wins, f.runs, f.MeanGold(), f.MeanSeconds(), f.MeanRings(), f.falls);
    // Completes the line begun above with one wins/runs pair per arrangement, so two arrangements
    // of three runs might read "2/3 0/3". Both vectors must have the same length, as MeasureSkill
    // makes them.
    for (size_t k = 0; k < f.runsByOrder.size(); ++k) std::printf(" %d/%d", f.winsByOrder[k], f.runsByOrder[k]);
    std::printf("\n");
}

}  // namespace

uint32_t TrialSeed(uint32_t seed, int skill, int tier, int order, int run) {
    // An FNV-style hash over whole ints. Each value is mixed in before the multiplication, so
    // position counts: order 1, run 2 hashes differently from order 2, run 1. Changing the
    // sequence or the constants changes every reported figure.
    uint64_t h = 1469598103934665603ull ^ seed;
    for (int v : {skill, tier, order, run}) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    // Folds the high half into the low one, so the bits cut off by the narrowing still count.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

SkillFigures MeasureSkill(eng::Scene& scene, const TrialTier& tier, int tierIndex, const PilotSkill& skill,
                          int runsPerOrder, uint32_t seed) {
    SkillFigures f;
    f.winsByOrder.assign(static_cast<size_t>(tier.orders), 0);
    f.runsByOrder.assign(static_cast<size_t>(tier.orders), 0);
    int skillIndex = 0;
    // Found by name, since the caller passes only the skill. A name that is not among the levels
    // keeps index 0 and so shares the first level's seeds.
    for (size_t i = 0; i < PilotSkill::Levels().size(); ++i)
        if (PilotSkill::Levels()[i].name == skill.name) skillIndex = static_cast<int>(i);
    // Arrangement keys start at 1, hence the order - 1 wherever the vectors are indexed.
    for (int order = 1; order <= tier.orders; ++order)
        for (int run = 0; run < runsPerOrder; ++run) {
            const uint32_t s = TrialSeed(seed, skillIndex, tierIndex, order, run);
            const TrialResult r = PlayTrial(scene, tier, order, PilotHand(scene, skill, s), s);
            ++f.runs;
            f.wins += r.won;
            f.falls += r.fell;
            f.gold += r.gold;
            f.expectedGold += r.expectedGold;
            f.seconds += r.seconds;
            f.rings += r.rings;
            ++f.runsByOrder[static_cast<size_t>(order - 1)];
            char line[200];
            // The outcome is the first that holds of won, fell and stuck; whatever is left is
            // called a crash.
            std::snprintf(
                line, sizeof line,
                "difficulty: %s, arrangement %d, run %d: %s at (%.1f, %.1f, %.1f) after %.1f s, gold %d, rings %d",
                skill.name.c_str(), order, run + 1,
                r.won     ? "win"
                : r.fell  ? "fall"
                : r.stuck ? "stuck"
                          : "crash",
                r.end.x, r.end.y, r.end.z, r.seconds, r.gold, r.rings);
            eng::Log::Debug(line);
            f.winsByOrder[static_cast<size_t>(order - 1)] += r.won;
        }
    return f;
}

StillFigures MeasureStill(eng::Scene& scene, const TrialTier& tier, int tierIndex,
                          const std::vector<StillStrategy>& grid, uint32_t seed) {
    StillFigures f;
    for (size_t i = 0; i < grid.size(); ++i) {
        double gold = 0;
        for (int order = 1; order <= tier.orders; ++order) {
            // Each strategy gets its own seeds, 99 for the first, 100 for the second and so on,
            // which stay clear of the skill indices while there are fewer than 99 levels. The run
            // is always 0 because a strategy flies each arrangement once.
            const uint32_t s = TrialSeed(seed, kStillSkill + static_cast<int>(i), tierIndex, order, 0);
            const TrialResult r = PlayTrial(scene, tier, order, StillHand(grid[i]), s);
            ++f.runs;
            gold += r.expectedGold;
            f.bestRun = std::max(f.bestRun, r.gold);
            if (r.won) {
                ++f.wins;
                if (f.firstWin.empty()) f.firstWin = grid[i].Name() + ", arrangement " + std::to_string(order);
            }
        }
        const double mean = tier.orders > 0 ? gold / tier.orders : 0;
        // The empty check lets the first strategy in even if it earned nothing, so the report has
        // a name to print. Ties keep the earlier one: means of 0, 12 and 12 leave the second.
        if (mean > f.bestGold || f.best.empty()) {
            f.bestGold = mean;
            f.best = grid[i].Name();
        }
    }
    return f;
}

std::vector<StillStrategy> ReportStillGrid() {
    return StillGrid(16, {0.05f, 0.09f, 0.1f, 0.12f, 0.15f, 0.2f, 0.3f, 0.5f, 0.75f, 1.0f}, {1.0f});
}

int RunDifficultyReport(eng::Scene& scene, int runsPerOrder, uint32_t seed) {
    DailySignIn::SetEnabled(false);  // its panel would cover the stick at the first menu of the day
    scene::RegisterGameScene(scene);
    scene.LoadScene(scene::kGameScene);
    const std::vector<TrialTier> tiers = TrialTiers();
    if (tiers.empty()) {
        eng::Log::Error("difficulty report: no tiers to measure");
        return 1;
    }
    const auto grid = ReportStillGrid();
    std::printf("difficulty report: seed %u, %d runs per arrangement and skill, %zu still strategies\n", seed,
                runsPerOrder, grid.size());
    for (size_t t = 0; t < tiers.size(); ++t) {
        const TrialTier& tier = tiers[t];
        std::printf("tier %zu %s: level %d, %d arrangements\n", t + 1, tier.name.c_str(), tier.level, tier.orders);
        double expertGold = 0;
        for (const PilotSkill& skill : PilotSkill::Levels()) {
            const SkillFigures f = MeasureSkill(scene, tier, static_cast<int>(t), skill, runsPerOrder, seed);
            Line(skill.name.c_str(), f);
            // Compared by address, so Expert() must refer to an element of Levels(); a copy would
            // leave expertGold at 0.
            if (&skill == &PilotSkill::Expert()) expertGold = f.MeanExpectedGold();
            std::fflush(stdout);
        }
        const StillFigures still = MeasureStill(scene, tier, static_cast<int>(t), grid, seed);
        std::printf("  still     win %5.1f%% (%d/%d)  best gold %6.0f (%s)  best run %d%s%s\n",
                    still.runs ? 100.0 * still.wins / still.runs : 0.0, still.wins, still.runs, still.bestGold,
                    still.best.c_str(), still.bestRun, still.firstWin.empty() ? "" : "  won by ",
                    still.firstWin.c_str());
        // Both sides use expected gold, so a lucky place draw does not move the ratio. An expert
        // at 300 against a still 200 prints 1.50x; a still best of 0 prints 0.00x instead of
        // dividing by zero.
        std::printf(
            "  skill pays: expert %.0f against the best still %.0f a run (place factors at their mean): %.2fx\n",
            expertGold, still.bestGold, still.bestGold > 0 ? expertGold / still.bestGold : 0.0);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace app
