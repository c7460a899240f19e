/*
 * Runs the game scene's controller: it wires the flow, prepares the menu and refreshes the gold
 * texts each frame. Awake registers the instance, the menu queue and the flow's listeners, so they
 * are in place when Start handles login and unpaid gold. Wallet, level and formatting calls pass
 * on to economy, which holds their rules.
 */
#include "game/GameManager.h"

#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "game/EvaluationPanel.h"
#include "game/AdvertTable.h"
#include "game/FlowFollowers.h"
#include "game/MenuQueue.h"
#include "game/ModuleCells.h"

GameManager* GameManager::_gameManager = nullptr;

void GameManager::Awake() {
    _gameManager = this;
    Show(mCanvas, true);
    // Written again at each Awake, so a stored value does not last. The 29 is kept whole, as only
    // the three level keys are capped at 15.
    SetPrefs(PrefsKey::INIT_SPEED, 29);
    awardVal = eng::Handle<AwardValue>();
    if (auto* award = gameObject().GetComponent<AwardValue>())
        awardVal = award->handle<AwardValue>();
    else
        eng::Log::Error("game controller has no award tables beside it; built-in rows are used");
    menu::Adopt(flow.panels);
    followers::Run(*this);
    // Listeners are called in the order added, so those of Run come before any added here.
    adverts::Follow(flow);
    adverts::InstallPacing();
}

void GameManager::Start() {
    Show(MenuUI, true);
    Show(HUdUI, false);
    Show(GameOverUI, false);
    Show(GameWinUI, false);

    followers::Login(*this);
    // A reload leaves the login panel hidden, so the stored name is the only source of it.
    if (PlayerName.empty()) PlayerName = eng::PlayerPrefs::GetString(economy::kPlayerName, "");
    for (const economy::ModuleInfo& m : economy::Modules()) economy::Level(m.type);  // logs odd stored levels
    PayUnpaidRun();
    followers::Launch(*this);

    eng::PlayerPrefs::SetFloat(PrefsKey::CURR_SPEED, CalculateSpeedUp());
    cells::Setup(*this);
    SpeedButton();

    Show(evaluation, false);
}

void GameManager::Update() {
    // Runs first, so the rest of the frame sees a loss from an earlier frame already settled.
    followers::Frame(*this);
    const std::string& run = runText_.Of(CurrentCollectedCoin);
    const std::string& twice = twiceText_.Of(gold::Mul(CurrentCollectedCoin, 2));
    if (EarnedMoney) EarnedMoney->text = run;
    if (EarnedMoneyWin) EarnedMoneyWin->text = run;
    if (DoubleEarnedMoney) DoubleEarnedMoney->text = twice;
    if (DoubleEarnedMoneyWin) DoubleEarnedMoneyWin->text = twice;
    const int coin = GetCoin();
    if (TotalCoin) TotalCoin->text = coinText_.Of(coin);
    // Gold paid while the menu shows (the sign-in, the offline bar, a video) may make the next
    // level affordable, or no longer.
    if (gameState == GameState::Menu && shownTab_ && coin != checkedCoin_) CheckAffordable(*shownTab_);
}

void GameManager::OnDestroy() {
    // After a reload the new controller may already have registered itself; the old one must not
    // clear that.
    if (_gameManager == this) _gameManager = nullptr;
}

void GameManager::SetPrefs(std::string_view _key, int value) {
    eng::PlayerPrefs::SetInt(_key, economy::ClampedForKey(_key, value));
}

// Capped on reading as well as writing, so an oversized level already in the store still reads as
// 15.
int GameManager::GetPrefs(std::string_view _key, int defaultValue) {
    return economy::ClampedForKey(_key, eng::PlayerPrefs::GetInt(_key, defaultValue));
}

int GameManager::GetCoin() { return economy::Coin(); }

void GameManager::SetCoin(int _value) { economy::SetCoin(_value); }

int GameManager::GetLevel() { return eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0); }

void GameManager::SetLevel(int _level) { eng::PlayerPrefs::SetInt(PrefsKey::LEVEL_NUM, _level); }

std::string GameManager::GetValueStr(int _value) { return economy::FormatGold(_value); }

void GameManager::evaluationHandle(const std::any& param) {
    // The pointer form gives null for an empty or differently typed value instead of throwing. The
    // type must be exactly bool: an int 1 is refused.
    const bool* show = std::any_cast<bool>(&param);
    if (!show) {
        eng::Log::Error("evaluationHandle wants a bool");
        return;
    }
    EvaluationPanel::Ask(evaluation, *show);
}

const std::vector<AwardLevel>& GameManager::Table(ModuleType type) const {
    return economy::Table(awardVal.get(), type);
}
