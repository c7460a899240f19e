// The settlement half of the controller: the run's gold, the win and loss panels, the collects.
#include <array>

#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/Achievement.h"
#include "game/AdvertTable.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "login/LoginManager.h"
#include "game/RankNum.h"
#include "game/RunLedger.h"
#include "sdk/SDKManager.h"
#include "sdk/Version.h"

namespace {

void ToFront(const eng::Handle<eng::GameObject>& object) {
    if (object) object->transform().SetAsLastSibling();
}

bool VideoReady() {
    SDKManager* sdk = SDKManager::Instance();
    return sdk->IsAdOpen && sdk->IsVideoFlag();
}

}  // namespace

void GameManager::goldAccount(float _skinBaseGold, int _t) {
    if (gameState != GameState::Playing) return;
    // All three multipliers come from the ring table.
    const std::vector<AwardLevel>& rings = Table(ModuleType::OffEarn);
    const int e = economy::Mutli(rings, economy::Level(ModuleType::OffEarn));
    const int s = economy::Mutli(rings, economy::Level(ModuleType::SpeedUp));
    const int g = economy::Mutli(rings, economy::Level(ModuleType::GoldEarn));
    CurrentCollectedCoin =
        economy::RunGold(g, s, e, _skinBaseGold, unAffixedDis, affixedDis, unaffixed_annulus, affixed_annulus, _t);
}

void GameManager::ShowWinUI(float /*_skinBaseGold*/) {
    GameSounds::Play(GameSound::Win);
    Show(Particleobj, true);
    Show(HUdUI, false);
    Show(GameWinUI, true);
    ToFront(GameWinUI);
    if (ActualCoinWinText) ActualCoinWinText->text = GetValueStr(CurrentCollectedCoin);

    const int run = CurrentCollectedCoin;
    const std::array<int, 8> ranks = RankNum::SortNumRank(run);
    std::vector<std::string> names;
    if (LoginManager::Instance)
        names = LoginManager::Instance->GetOtherNameList();
    else
        eng::Log::Error("no login manager: the runners have no names");

    const int place = Achievement::FillRanking(achievements, ranks, names, run, PlayerName);
    if (place >= 0)
        CurrentCollectedCoin = gold::Mul(CurrentCollectedCoin, economy::PlaceFactor(static_cast<size_t>(place)));
}

void GameManager::ShowWinCollect() {
    Show(coinafterfinish, true);
    Show(WinCollectx2Btn, VideoReady());
}

void GameManager::ShowGameOver(float /*_skinBaseGold*/) {
    GameSounds::Play(GameSound::Loss);
    Show(HUdUI, false);
    Show(GameOverUI, true);
    Show(OverCollectx2Btn, VideoReady());
    ToFront(GameOverUI);
    if (ActualCoinText) ActualCoinText->text = GetValueStr(CurrentCollectedCoin);
    // What this panel pays is owed from now on, as a won run's gold is: the next start pays it.
    run_ = runledger::Owe(CurrentCollectedCoin, false);
    StartCoroutine(ActDeact(CoinEarnedAfterGameOver, 0.5f, true));
    if (evaluation && evaluation->activeSelf()) ToFront(evaluation);
}

eng::Routine GameManager::ActDeact(eng::Handle<eng::GameObject> obj, float delay, bool state) {
    co_await eng::WaitForSeconds{delay};
    if (obj) obj->SetActive(state);
}

void GameManager::Collect(int amount, bool win, bool video) {
    // A second press in the frame before the reload, or a collect before the run ended: refused.
    if (!flow.Collect(video)) return;
    *collected_ = true;
    runledger::Pay(amount, win);
    eng::Scene::Current().ReloadActiveScene();
}

void GameManager::DoubleCollect(bool win) {
    const int amount = gold::Mul(CurrentCollectedCoin, 2);
    if (Version::IsTest()) {
        Collect(amount, win, true);
        return;
    }
    if (*collected_ || !flow.CanCollect()) {
        eng::Log::Debug("flow: no video for a run that is not over or already collected");
        return;
    }
    // The slot outlives this scene, so the callback holds the amount and the run's paid-flag, never
    // the controller. Once the run is paid (by this video or another collect) it does nothing more;
    // it reloads only the scene that asked for the video, never a newer one, and a run the next
    // start has paid meanwhile gets only the rest.
    adverts::Video(
        [amount, win, run = run_, paid = collected_, asker = handle<GameManager>()](const std::string& code) {
            if (*paid) return;
            if (asker) {
                asker->Collect(code == "1" ? amount : 0, win, true);
                return;
            }
            *paid = true;
            runledger::PayLate(run, amount, code);
        });
}

void GameManager::RecordWin() { run_ = runledger::Owe(CurrentCollectedCoin, true); }

void GameManager::PayUnpaidRun() { runledger::PayOwed(); }

void GameManager::CollectCoinAfterWin() { Collect(CurrentCollectedCoin, true, false); }
void GameManager::CollectCoinAfterOver() { Collect(CurrentCollectedCoin, false, false); }
void GameManager::CollectDoubleCoinAfterWin() { DoubleCollect(true); }

void GameManager::CollectDoubleCoinAfterOver() {
    eng::Log::Debug("===========================");
    DoubleCollect(false);
}
