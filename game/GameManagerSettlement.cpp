// The settlement half of the controller: the run's gold, the win and loss panels, the collects.
#include <array>
#include <memory>

#include "engine/Log.h"
#include "core/SceneObjectExtension.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/Achievement.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "login/LoginManager.h"
#include "game/RankNum.h"
#include "sdk/NimboSDKInterface.h"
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

// The run's gold, the terrain switch and the end of the finish's unpaid record land together, so a
// kill cannot pay a run twice or drop the switch. Needs no controller: the reward callback may run
// after this scene is gone.
void ClearUnpaidRun() {
    eng::PlayerPrefs::SetInt(economy::kRunGoldUnpaid, 0);
    eng::PlayerPrefs::DeleteKey(economy::kRunUnpaidLost);
}

void PayRun(int amount, bool win) {
    eng::PrefsTransaction tx;
    economy::Pay(amount);
    eng::PlayerPrefs::SetInt(PrefsKey::SWITCH_TERRAIN, win ? 1 : 0);
    ClearUnpaidRun();
    tx.Commit();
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

    for (size_t i = 0; i < achievements.size() && i < ranks.size(); ++i) {
        std::string name = i < names.size() ? names[i] : std::string();
        const int amount = ranks[i];
        if (amount == run) {
            name = PlayerName;
            eng::Log::Debug("玩家的名称：" + PlayerName);
            CurrentCollectedCoin = gold::Mul(CurrentCollectedCoin, economy::PlaceFactor(i));
        }
        if (Achievement* row = achievements[i].get()) {
            row->SetTextValue(name, std::to_string(amount), economy::PlaceLabel(i));
            row->MarkPlayer(amount == run);
        }
    }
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
    {
        // What this panel pays is owed from now on, as a won run's gold is: the next start pays it.
        eng::PrefsTransaction tx;
        eng::PlayerPrefs::SetInt(economy::kRunGoldUnpaid, CurrentCollectedCoin);
        eng::PlayerPrefs::SetInt(economy::kRunUnpaidLost, 1);
        tx.Commit();
    }
    StartCoroutine(ActDeact(CoinEarnedAfterGameOver, 0.5f, true));
    if (evaluation && evaluation->activeSelf()) ToFront(evaluation);
}

eng::Routine GameManager::ActDeact(eng::Handle<eng::GameObject> obj, float delay, bool state) {
    co_await eng::WaitForSeconds{delay};
    if (obj) obj->SetActive(state);
}

void GameManager::Collect(int amount, bool win, bool video) {
    // A second press in the frame before the reload, or a collect before the run ended: refused.
    if (*collected_ || !flow.Collect(video)) return;
    *collected_ = true;
    PayRun(amount, win);
    eng::Scene::Current().ReloadActiveScene();
}

void GameManager::DoubleCollect(bool win) {
    const int amount = gold::Mul(CurrentCollectedCoin, 2);
    if (Version::IsTest()) {
        Collect(amount, win, true);
        return;
    }
    if (*collected_ || flow.collected() || (gameState != GameState::gameOver && gameState != GameState::none)) {
        eng::Log::Debug("flow: no video for a run that is not over or already collected");
        return;
    }
    // The slot outlives this scene, so the callback holds the amount and the run's paid-flag, never
    // the controller. Once the run is paid (by this video or another collect) it does nothing more;
    // it reloads only the scene that asked for the video, never a newer one.
    NimboSDKInterface::Instance().OnRewardVideo = [amount, win, paid = collected_,
                                                   asker = handle<GameManager>()](const std::string& code) {
        if (*paid) return;
        if (!asker) {
            *paid = true;
            eng::PrefsTransaction tx;
            if (code == "1") economy::Pay(amount);
            ClearUnpaidRun();
            tx.Commit();
            eng::Log::Debug("reward video ended after its run's scene was gone; paid, no reload");
            return;
        }
        asker->Collect(code == "1" ? amount : 0, win, true);
    };
    SDKManager::Instance()->ShowReward();
}

void GameManager::RecordWin() {
    // The level and the run's gold move as one: a kill on the win panel leaves the gold unpaid
    // beside its level, and the next start pays it.
    eng::PrefsTransaction tx;
    economy::Increment(PrefsKey::LEVEL_NUM, 0);
    eng::PlayerPrefs::SetInt(economy::kRunGoldUnpaid, CurrentCollectedCoin);
    eng::PlayerPrefs::DeleteKey(economy::kRunUnpaidLost);
    tx.Commit();
}

void GameManager::PayUnpaidRun() {
    const int unpaid = eng::PlayerPrefs::GetInt(economy::kRunGoldUnpaid, 0);
    const bool win = eng::PlayerPrefs::GetInt(economy::kRunUnpaidLost, 0) != 1;
    if (unpaid == 0) return;
    if (unpaid < 0)
        eng::Log::Error("stored unpaid run gold " + std::to_string(unpaid) + " is negative; dropped");
    else
        eng::Log::Debug(std::string("the last ") + (win ? "won" : "lost") + " run was never collected; its " +
                        std::to_string(unpaid) + " gold is paid now");
    PayRun(unpaid > 0 ? unpaid : 0, win);
}

void GameManager::CollectCoinAfterWin() { Collect(CurrentCollectedCoin, true, false); }
void GameManager::CollectCoinAfterOver() { Collect(CurrentCollectedCoin, false, false); }
void GameManager::CollectDoubleCoinAfterWin() { DoubleCollect(true); }

void GameManager::CollectDoubleCoinAfterOver() {
    eng::Log::Debug("===========================");
    DoubleCollect(false);
}
