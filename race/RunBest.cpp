/*
 * Compares the finished run's gold with the tier's stored best, shows the result and stores a
 * higher run. The old best is read before it is overwritten, and counts as 0 when nothing is
 * stored.
 */
#include "race/RunBest.h"

#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "race/TerrainManager.h"

std::string RunBest::Line(int run, int best) {
    // A tie is no record: 640 against 640 takes the second form.
    if (run > best) return "新纪录！本关最佳 " + GameManager::GetValueStr(run);
    return "本次 " + GameManager::GetValueStr(run) + "　本关最佳 " + GameManager::GetValueStr(best);
}

void RunBest::OnEnable() {
    const GameManager* game = GameManager::_gameManager;
    // Only a finished run: the panel is also enabled as the scene is laid.
    if (!game || game->gameState != GameState::none) {
        if (label) label->text.clear();
        return;
    }
    const auto* terrain = eng::Scene::Current().FindObjectOfType<TerrainManager>(true);
    const std::string key = kKeyPrefix + std::to_string(terrain ? terrain->tier : 1);
    const int run = game->CurrentCollectedCoin;
    const int best = eng::PlayerPrefs::GetInt(key, 0);
    if (label) label->text = Line(run, best);
    if (run > best) eng::PlayerPrefs::SetInt(key, run);
}
