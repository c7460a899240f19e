#include "game/GameManager.h"

#include <algorithm>

#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AdvertTable.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "login/LoginManager.h"

GameManager* GameManager::_gameManager = nullptr;

namespace {

bool IsLevelKey(std::string_view key) {
    for (const economy::ModuleInfo& m : economy::Modules())
        if (key == m.levelKey) return true;
    return false;
}

}  // namespace

void GameManager::Awake() {
    _gameManager = this;
    Show(mCanvas, true);
    SetPrefs(PrefsKey::INIT_SPEED, 29);
    awardVal = eng::Handle<AwardValue>();
    if (auto* award = gameObject().GetComponent<AwardValue>())
        awardVal = award->handle<AwardValue>();
    else
        eng::Log::Error("game controller has no award tables beside it; built-in rows are used");
    FollowFlow();
    adverts::Follow(flow);
}

void GameManager::FollowFlow() {
    flow.OnEnter([this](const GameFlow::Change& c) {
        switch (c.move) {
            case GameFlow::Move::Play:
                Show(MenuUI, false);
                Show(HUdUI, true);
                if (eng::PlayerPrefs::GetInt("Music", 1) == 1 && bgMusic) bgMusic->Play();
                break;
            case GameFlow::Move::Win:
                ShowWinUI(0);
                RecordWin();
                break;
            case GameFlow::Move::Lose:
                ShowGameOver(0);
                break;
            case GameFlow::Move::Collect:
                break;
        }
    });
}

void GameManager::Start() {
    Show(MenuUI, true);
    Show(HUdUI, false);
    Show(GameOverUI, false);
    Show(GameWinUI, false);

    // The login panel shows once per launch.
    if (eng::PlayerPrefs::GetInt(economy::kFlyGaming, -1) == 1 && LoginManager::Instance &&
        LoginManager::Instance->login)
        LoginManager::Instance->login->SetActive(false);

    // A reload leaves the login panel hidden, so the stored name is the only source of it.
    if (PlayerName.empty()) PlayerName = eng::PlayerPrefs::GetString(economy::kPlayerName, "");
    for (const economy::ModuleInfo& m : economy::Modules()) economy::Level(m.type);  // logs odd stored levels
    PayUnpaidRun();

    eng::PlayerPrefs::SetFloat(PrefsKey::CURR_SPEED, CalculateSpeedUp());
    SetupModules();
    SpeedButton();

    Show(evaluation, false);
}

void GameManager::Update() {
    flow.BeginFrame();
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
    if (_gameManager == this) _gameManager = nullptr;
}

void GameManager::SetPrefs(std::string_view _key, int value) {
    if (IsLevelKey(_key)) value = std::min(value, MAX_LEVEL);
    eng::PlayerPrefs::SetInt(_key, value);
}

int GameManager::GetPrefs(std::string_view _key, int defaultValue) {
    const int value = eng::PlayerPrefs::GetInt(_key, defaultValue);
    return IsLevelKey(_key) ? std::min(value, MAX_LEVEL) : value;
}

int GameManager::GetCoin() { return economy::Coin(); }

void GameManager::SetCoin(int _value) { economy::SetCoin(_value); }

int GameManager::GetLevel() { return eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0); }

void GameManager::SetLevel(int _level) { eng::PlayerPrefs::SetInt(PrefsKey::LEVEL_NUM, _level); }

std::string GameManager::GetValueStr(int _value) { return economy::FormatGold(_value); }

void GameManager::evaluationHandle(const std::any& param) {
    const bool* show = std::any_cast<bool>(&param);
    if (!show) {
        eng::Log::Error("evaluationHandle wants a bool");
        return;
    }
    eng::Log::Debug(*show ? "True" : "False");
    if (!evaluation)
        if (auto* panel = eng::Scene::Current().Find("Canvas/EvaluationPanel")) evaluation = panel->handle();
    if (!evaluation) {
        eng::Log::Error("no rating panel at Canvas/EvaluationPanel");
        return;
    }
    eng::Log::Debug("evaluation: " + evaluation->name());
    evaluation->SetActive(*show);
    evaluation->transform().SetAsLastSibling();
}

const std::vector<AwardLevel>& GameManager::Table(ModuleType type) const {
    return economy::Table(awardVal.get(), type);
}
