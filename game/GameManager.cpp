#include "game/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "game/GoldMath.h"
#include "login/LoginManager.h"

GameManager* GameManager::_gameManager = nullptr;

namespace {

bool IsLevelKey(std::string_view key) {
    return key == PrefsKey::AFFIXED_FLY || key == PrefsKey::UN_AFFIXED_FLY || key == PrefsKey::ANNULU_POINT;
}

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// q rounded to two decimals, ties to even, in its shortest form ("1.5", "1000", "2.35").
std::string TwoDecimals(double q) {
    const double rounded = std::nearbyint(q * 100) / 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", rounded);
    return buf;
}

}  // namespace

void GameManager::Awake() {
    _gameManager = this;
    Show(mCanvas, true);
    SetPrefs(PrefsKey::INIT_SPEED, 29);
    awardVal = eng::Handle<AwardValue>();
    if (auto* award = gameObject().GetComponent<AwardValue>()) awardVal = award->handle<AwardValue>();
    else eng::Log::Error("game controller has no award tables beside it; built-in rows are used");
}

void GameManager::Start() {
    Show(MenuUI, true);
    Show(HUdUI, false);
    Show(GameOverUI, false);
    Show(GameWinUI, false);

    // The login panel shows once per launch.
    if (eng::PlayerPrefs::GetInt("fly_gaming", -1) == 1 && LoginManager::Instance && LoginManager::Instance->login)
        LoginManager::Instance->login->SetActive(false);

    for (const char* key : {PrefsKey::AFFIXED_FLY, PrefsKey::UN_AFFIXED_FLY, PrefsKey::ANNULU_POINT})
        if (const int level = GetPrefs(key, 1); level < 1)
            eng::Log::Error(std::string("stored ") + key + " " + std::to_string(level) +
                            " is below 1; its award rows read as level 1");

    eng::PlayerPrefs::SetFloat(PrefsKey::CURR_SPEED, CalculateSpeedUp());
    SetupModules();
    SpeedButton();

    Show(evaluation, false);
}

void GameManager::Update() {
    const std::string run = GetValueStr(CurrentCollectedCoin);
    const std::string twice = GetValueStr(gold::Mul(CurrentCollectedCoin, 2));
    if (EarnedMoney) EarnedMoney->text = run;
    if (EarnedMoneyWin) EarnedMoneyWin->text = run;
    if (DoubleEarnedMoney) DoubleEarnedMoney->text = twice;
    if (DoubleEarnedMoneyWin) DoubleEarnedMoneyWin->text = twice;
    if (TotalCoin) TotalCoin->text = GetValueStr(GetCoin());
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

int GameManager::GetCoin() {
    return eng::PlayerPrefs::GetInt(PrefsKey::COIN, eng::Platform::IsDevelopmentEnvironment() ? 10000 : 0);
}

void GameManager::SetCoin(int _value) { eng::PlayerPrefs::SetInt(PrefsKey::COIN, _value); }

int GameManager::GetLevel() { return eng::PlayerPrefs::GetInt(PrefsKey::LEVEL_NUM, 0); }

void GameManager::SetLevel(int _level) { eng::PlayerPrefs::SetInt(PrefsKey::LEVEL_NUM, _level); }

std::string GameManager::GetValueStr(int _value) {
    // The division is single precision on purpose: its error decides the near-ties (1005 -> "1K").
    if (_value > 1000000) return TwoDecimals(static_cast<double>(static_cast<float>(_value) / 1000000.0f)) + "M";
    if (_value > 1000) return TwoDecimals(static_cast<double>(static_cast<float>(_value) / 1000.0f)) + "K";
    return std::to_string(_value);
}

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

const AwardLevel& GameManager::RowBelow(ModuleType table, int level) const {
    return Row(table, level < 1 ? 0 : level - 1);
}

const AwardLevel& GameManager::Row(ModuleType table, int index) const {
    static const std::vector<AwardLevel> builtIn = AwardValue::DefaultTable();
    const AwardValue* award = awardVal.get();
    if (!award) return AwardValue::Row(builtIn, index);
    switch (table) {
        case ModuleType::SpeedUp: return AwardValue::Row(award->affixedGolds, index);
        case ModuleType::GoldEarn: return AwardValue::Row(award->unAffixedGolds, index);
        case ModuleType::OffEarn: break;
    }
    return AwardValue::Row(award->annuluGolds, index);
}
