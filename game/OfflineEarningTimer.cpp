#include "game/OfflineEarningTimer.h"

#include <memory>

#include "engine/PrefsStore.h"
#include "game/GameManager.h"
#include "game/GoldMath.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"

int OfflineEarningTimer::totalEarned = 0;

namespace {

void PayCoin(int amount) {
    eng::PlayerPrefs::SetInt(PrefsKey::COIN, gold::Add(eng::PlayerPrefs::GetInt(PrefsKey::COIN, 0), amount));
}

void Hide(const eng::Handle<eng::GameObject>& object) {
    if (object) object->SetActive(false);
}

}  // namespace

void OfflineEarningTimer::Awake() { Hide(CollectBtnx2); }

void OfflineEarningTimer::CollectHandle() {
    PayCoin(totalEarned);
    Hide(offLineBar);
}

void OfflineEarningTimer::Collectx2Handle() {
    // The slot outlives this scene: hold the bar by handle and pay one video once.
    auto paid = std::make_shared<bool>(false);
    NimboSDKInterface::Instance().OnRewardVideo = [bar = offLineBar, paid](const std::string& code) {
        if (*paid) return;
        *paid = true;
        if (code == "1") PayCoin(gold::Mul(2, totalEarned));
        Hide(bar);
    };
    SDKManager::Instance()->ShowReward();
}
