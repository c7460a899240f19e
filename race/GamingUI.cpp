/*
 * Turns the ball's z position into a fill fraction for the progress bar, and writes the level
 * labels when the display is enabled. Start measures the track once into gameLength and initZ, and
 * Update divides by that length while the game is playing. A length that is not positive keeps
 * Update from touching the bar.
 */
#include "race/GamingUI.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "race/FinishBorder.h"

namespace {

eng::Handle<eng::GameObject> FindByName(const char* name) {
    eng::GameObject* found = eng::Scene::Current().FindIncludingInactive(name);
    return found ? found->handle() : eng::Handle<eng::GameObject>();
}

}  // namespace

void GamingUI::Start() {
    if (!player) player = FindByName("Player");
    if (!endPoint) endPoint = FindByName("FinishPoint");
    if (!endPoint)
        if (auto* finish = eng::Scene::Current().FindObjectOfType<FinishBorder>(true))
            endPoint = finish->gameObject().handle();
    if (!player || !endPoint) {
        eng::Log::Error("race display without ball or finish; the progress bar stays empty");
        return;
    }
    // With the start at z -10 and the finish at z 190, gameLength is 200 and initZ is 10, so a
    // ball at z 90 fills 100 / 200 = 0.5.
    const float z0 = player->transform().localPosition.get().z;
    gameLength = endPoint->transform().localPosition.get().z + std::fabs(z0);
    initZ = std::fabs(z0);
    if (!(gameLength > 0)) eng::Log::Error("finish is not ahead of the ball; the progress bar stays empty");
}

void GamingUI::OnEnable() {
    // Read the store directly: the controller may not be awake yet when the scene enables us.
    const int level = GameManager::_gameManager ? GameManager::_gameManager->GetLevel()
                                                : eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0);
    if (CurrLevelTxt) CurrLevelTxt->text = std::to_string(level);
    // Widened before the addition, since the largest int plus one would overflow.
    if (NextLevelTxt) NextLevelTxt->text = std::to_string(static_cast<long long>(level) + 1);
    if (Progress) Progress->SetFillAmount(0);
}

void GamingUI::Update() {
    const GameManager* game = GameManager::_gameManager;
    if (!game || game->gameState != GameState::Playing) return;
    if (!Progress || !player || !(gameLength > 0)) return;
    Progress->SetFillAmount((player->transform().localPosition.get().z + initZ) / gameLength);
}
