// The settlement half of the controller: the run's gold, the win and loss panels, the collects.
#include <array>
#include <memory>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/Achievement.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "game/GoldMath.h"
#include "login/LoginManager.h"
#include "game/RankNum.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdk/Version.h"

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ToFront(const eng::Handle<eng::GameObject>& object) {
    if (object) object->transform().SetAsLastSibling();
}

bool VideoReady() {
    SDKManager* sdk = SDKManager::Instance();
    return sdk->IsAdOpen && sdk->IsVideoFlag();
}

const char* PlaceLabel(size_t place) {
    switch (place) {
        case 0: return "x10";
        case 1: return "x5";
        case 2: return "x2";
        default: return "x1";
    }
}

int PlaceFactor(size_t place) {
    switch (place) {
        case 0: return 10;
        case 1: return 5;
        case 2: return 2;
        default: return 1;
    }
}

// Pays into "Coin" without a controller: the reward callback may run after this scene is gone.
void PayCoin(int amount) {
    const int defaultCoin = eng::Platform::IsDevelopmentEnvironment() ? 10000 : 0;
    eng::PlayerPrefs::SetInt(PrefsKey::COIN, gold::Add(eng::PlayerPrefs::GetInt(PrefsKey::COIN, defaultCoin), amount));
}

void NextRun(bool interstitial) {
    eng::Scene::Current().ReloadActiveScene();
    SDKManager::Instance()->HidenBanner();
    SDKManager::Instance()->ShowBanner("1");
    if (interstitial) SDKManager::Instance()->ShowInters();
}

}  // namespace

void GameManager::goldAccount(float _skinBaseGold, int _t) {
    if (gameState != GameState::Playing) return;
    const int e = RowBelow(ModuleType::OffEarn, GetPrefs(PrefsKey::ANNULU_POINT, 1)).mutli;
    const int s = RowBelow(ModuleType::OffEarn, GetPrefs(PrefsKey::AFFIXED_FLY, 1)).mutli;
    const int g = RowBelow(ModuleType::OffEarn, GetPrefs(PrefsKey::UN_AFFIXED_FLY, 1)).mutli;
    // The ring products are integers first; they saturate rather than wrap on odd tables.
    const float ringsHigh = static_cast<float>(gold::Mul(e, unaffixed_annulus));
    const float ringsLow = static_cast<float>(gold::Mul(gold::Mul(e, affixed_annulus), s));
    const float sum = unAffixedDis + affixedDis * static_cast<float>(s) + ringsHigh + ringsLow;
    CurrentCollectedCoin = gold::Trunc(static_cast<float>(g) * _skinBaseGold * sum / static_cast<float>(_t));
}

void GameManager::ShowWinUI(float /*_skinBaseGold*/) {
    Show(Particleobj, true);
    Show(HUdUI, false);
    Show(GameWinUI, true);
    ToFront(GameWinUI);
    if (ActualCoinWinText) ActualCoinWinText->text = GetValueStr(CurrentCollectedCoin);

    const int run = CurrentCollectedCoin;
    const std::array<int, 8> ranks = RankNum::SortNumRank(run);
    std::vector<std::string> names;
    if (LoginManager::Instance) names = LoginManager::Instance->GetOtherNameList();
    else eng::Log::Error("no login manager: the runners have no names");

    for (size_t i = 0; i < achievements.size() && i < ranks.size(); ++i) {
        std::string name = i < names.size() ? names[i] : std::string();
        const int amount = ranks[i];
        if (amount == run) {
            name = PlayerName;
            eng::Log::Debug("玩家的名称：" + PlayerName);
            CurrentCollectedCoin = gold::Mul(CurrentCollectedCoin, PlaceFactor(i));
        }
        if (Achievement* row = achievements[i].get()) row->SetTextValue(name, std::to_string(amount), PlaceLabel(i));
    }
}

void GameManager::ShowWinCollect() {
    Show(coinafterfinish, true);
    Show(WinCollectx2Btn, VideoReady());
}

void GameManager::ShowGameOver(float /*_skinBaseGold*/) {
    Show(HUdUI, false);
    Show(GameOverUI, true);
    Show(OverCollectx2Btn, VideoReady());
    ToFront(GameOverUI);
    if (ActualCoinText) ActualCoinText->text = GetValueStr(CurrentCollectedCoin);
    StartCoroutine(ActDeact(CoinEarnedAfterGameOver, 0.5f, true));
    if (evaluation && evaluation->activeSelf()) ToFront(evaluation);
}

eng::Routine GameManager::ActDeact(eng::Handle<eng::GameObject> obj, float delay, bool state) {
    co_await eng::WaitForSeconds{delay};
    if (obj) obj->SetActive(state);
}

void GameManager::Collect(int amount, bool win, bool interstitial) {
    if (*collected_) return;  // a second press in the frame before the reload
    *collected_ = true;
    SetCoin(gold::Add(GetCoin(), amount));
    eng::PlayerPrefs::SetInt(PrefsKey::SWITCH_TERRAIN, win ? 1 : 0);
    NextRun(interstitial);
}

void GameManager::DoubleCollect(bool win) {
    const int amount = gold::Mul(CurrentCollectedCoin, 2);
    if (Version::IsTest()) {
        Collect(amount, win, false);
        return;
    }
    // The slot outlives this scene, so the callback holds the amount and the run's paid-flag, never
    // the controller. Once the run is paid (by this video or another collect) it does nothing more;
    // it reloads only the scene that asked for the video, never a newer one.
    NimboSDKInterface::Instance().OnRewardVideo = [amount, win, paid = collected_,
                                                  asker = handle<GameManager>()](const std::string& code) {
        if (*paid) return;
        *paid = true;
        if (code == "1") PayCoin(amount);
        if (!asker) {
            eng::Log::Debug("reward video ended after its run's scene was gone; paid, no reload");
            return;
        }
        eng::PlayerPrefs::SetInt(PrefsKey::SWITCH_TERRAIN, win ? 1 : 0);
        NextRun(false);
    };
    SDKManager::Instance()->ShowReward();
}

void GameManager::CollectCoinAfterWin() { Collect(CurrentCollectedCoin, true, true); }
void GameManager::CollectCoinAfterOver() { Collect(CurrentCollectedCoin, false, true); }
void GameManager::CollectDoubleCoinAfterWin() { DoubleCollect(true); }

void GameManager::CollectDoubleCoinAfterOver() {
    eng::Log::Debug("===========================");
    DoubleCollect(false);
}
