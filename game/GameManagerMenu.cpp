// The menu half of the controller: play button, tabs, module cells and purchases.
#include <climits>
#include <cmath>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "game/GoldMath.h"
#include "game/UIInfoModule.h"
#include "sdk/SDKManager.h"
#include "ui/TextPrompt.h"

namespace {

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void SetText(const eng::Handle<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string Multiplier(int mutli) {
    // Appending, rather than "X" + to_string, dodges a false -Wrestrict of GCC 12 at -O3.
    std::string text = "X";
    text += std::to_string(mutli);
    return text;
}

void SetSprite(const eng::Handle<eng::Image>& image, const std::vector<std::string>& sprites, bool selected) {
    const size_t i = selected ? 0 : 1;
    if (image && i < sprites.size()) image->sprite = sprites[i];
}

// "金币不足" at the buy button the player pressed.
void NotEnoughGold(const char* anchorName) {
    eng::GameObject* anchor = eng::Scene::Current().Find(anchorName);
    if (!anchor) {
        eng::Log::Error(std::string("no toast anchor ") + anchorName);
        return;
    }
    if (!TextPrompt::Instance) {
        eng::Log::Error("no toast label in the scene");
        return;
    }
    TextPrompt::Instance->ShowText(anchor, "金币不足");
}

}  // namespace

struct GameManager::Tab {
    ModuleType shown;
    bool module;  // false: the settings page
    const char* levelKey;
};

void GameManager::PlayButton() {
    gameState = GameState::Playing;
    Show(MenuUI, false);
    Show(HUdUI, true);
    if (eng::PlayerPrefs::GetInt("Music", 1) == 1 && bgMusic) bgMusic->Play();
    SDKManager::Instance()->HidenBanner();
    SDKManager::Instance()->ShowBanner("0");
    eng::Log::Debug("PlayButton");
}

UIInfoModule* GameManager::Cell(ModuleType type) const {
    const auto it = moduleDict.find(type);
    return it == moduleDict.end() ? nullptr : it->second.get();
}

void GameManager::SetupModules() {
    const int ls = GetPrefs(PrefsKey::AFFIXED_FLY, 1);
    const int lg = GetPrefs(PrefsKey::UN_AFFIXED_FLY, 1);
    const int le = GetPrefs(PrefsKey::ANNULU_POINT, 1);
    for (const auto& handle : uIInfoModules) {
        UIInfoModule* cell = handle.get();
        if (!cell) continue;
        std::string title, coin, level, value;
        if (!moduleDict.emplace(cell->module, handle).second) {
            eng::Log::Error("a second module cell of type " + std::to_string(static_cast<int>(cell->module)) +
                            " is left empty");
        } else {
            switch (cell->module) {
                case ModuleType::SpeedUp:
                    title = "贴地飞行金币";
                    coin = std::to_string(Row(ModuleType::SpeedUp, ls).gold);
                    SetText(affixedGoldTxt, GetValueStr(Row(ModuleType::SpeedUp, ls).gold));
                    SetText(affixedMutliTxt, Multiplier(RowBelow(ModuleType::SpeedUp, ls).mutli));
                    if (ls == MAX_LEVEL) SetText(affixedGoldTxt, "MAX");
                    break;
                case ModuleType::GoldEarn:
                    title = "飞行金币奖励";
                    coin = lg == MAX_LEVEL ? "MAX" : GetValueStr(Row(ModuleType::GoldEarn, lg).gold);
                    level = Multiplier(RowBelow(ModuleType::GoldEarn, lg).mutli);
                    break;
                case ModuleType::OffEarn:
                    title = "穿过圆环金币";
                    coin = le == MAX_LEVEL ? "MAX" : GetValueStr(Row(ModuleType::OffEarn, le).gold);
                    level = Multiplier(RowBelow(ModuleType::OffEarn, le).mutli);
                    value = Multiplier(RowBelow(ModuleType::SpeedUp, ls).mutli);
                    break;
            }
        }
        SetText(cell->Title, title);
        cell->SetModleInfo(coin, level, value);
    }
}

void GameManager::SelectTab(const Tab& tab) {
    const bool settings = !tab.module;
    SetSprite(SpeedImg, speedSprites, !settings && tab.shown == ModuleType::SpeedUp);
    SetSprite(GoldImg, goldSprites, !settings && tab.shown == ModuleType::GoldEarn);
    SetSprite(EarningButtonImg, earnSprites, !settings && tab.shown == ModuleType::OffEarn);
    SetSprite(SettingImg, settingSprites, settings);
    for (ModuleType type : {ModuleType::SpeedUp, ModuleType::GoldEarn, ModuleType::OffEarn})
        if (UIInfoModule* cell = Cell(type)) cell->gameObject().SetActive(!settings && tab.shown == type);
    Show(SettingPage, settings);
    if (!settings)
        if (UIInfoModule* cell = Cell(tab.shown)) {
            if (GetCoin() < CalaculateCostCoin(GetPrefs(tab.levelKey, 1))) cell->Setgray();
            else cell->SetWhite();
        }
    SDKManager::Instance()->ShowBanner("1");
    SDKManager::Instance()->ShowInters();
}

void GameManager::SpeedButton() { SelectTab({ModuleType::SpeedUp, true, PrefsKey::AFFIXED_FLY}); }
void GameManager::GoldButton() { SelectTab({ModuleType::GoldEarn, true, PrefsKey::UN_AFFIXED_FLY}); }
void GameManager::EarningButton() { SelectTab({ModuleType::OffEarn, true, PrefsKey::ANNULU_POINT}); }
void GameManager::SettingButton() { SelectTab({ModuleType::SpeedUp, false, nullptr}); }

int GameManager::LevelUp(ModuleType type, const char* levelKey, const char* toastAnchor) {
    const int level = GetPrefs(levelKey, 1);
    if (level == MAX_LEVEL) return 0;
    const int price = Row(type, level).gold;
    if (GetCoin() < price) {
        NotEnoughGold(toastAnchor);
        return 0;
    }
    SetCoin(gold::Sub(GetCoin(), price));
    SetPrefs(levelKey, level + 1);
    return GetPrefs(levelKey, 1);
}

void GameManager::BuySpeeding() {
    const int now = LevelUp(ModuleType::SpeedUp, PrefsKey::AFFIXED_FLY, "BuyannuBtn (1)");
    if (now == 0) return;
    SetText(affixedGoldTxt, GetValueStr(Row(ModuleType::SpeedUp, now).gold));
    SetText(affixedMutliTxt, Multiplier(RowBelow(ModuleType::SpeedUp, now).mutli));
    if (now == MAX_LEVEL) SetText(affixedGoldTxt, "MAX");
    if (UIInfoModule* cell = Cell(ModuleType::SpeedUp); cell && GetCoin() < Row(ModuleType::SpeedUp, now).gold)
        cell->Setgray();
}

void GameManager::BuyGoldEarn() {
    const int now = LevelUp(ModuleType::GoldEarn, PrefsKey::UN_AFFIXED_FLY, "BuyflyBtn");
    if (now == 0) return;
    UIInfoModule* cell = Cell(ModuleType::GoldEarn);
    if (!cell) return;
    cell->SetModleInfo(GetValueStr(Row(ModuleType::GoldEarn, now).gold),
                       Multiplier(RowBelow(ModuleType::GoldEarn, now).mutli), "");
    if (now == MAX_LEVEL) SetText(cell->CostCoinText, "MAX");
    if (GetCoin() < Row(ModuleType::GoldEarn, now).gold) cell->Setgray();
}

void GameManager::BuyEarning() {
    const int now = LevelUp(ModuleType::OffEarn, PrefsKey::ANNULU_POINT, "BuyannuBtn");
    if (now == 0) return;
    UIInfoModule* cell = Cell(ModuleType::OffEarn);
    if (cell)
        cell->SetModleInfo(GetValueStr(Row(ModuleType::OffEarn, now).gold),
                           Multiplier(RowBelow(ModuleType::OffEarn, now).mutli), "");
    SetText(affixedMutliTxt, Multiplier(RowBelow(ModuleType::SpeedUp, GetPrefs(PrefsKey::AFFIXED_FLY, 1)).mutli));
    if (cell && now == MAX_LEVEL) SetText(cell->CostCoinText, "MAX");
    if (cell && GetCoin() < Row(ModuleType::OffEarn, now).gold) cell->Setgray();
}

float GameManager::CalculateSpeedUp() {
    const float level = static_cast<float>(GetPrefs(PrefsKey::AFFIXED_FLY, 1));
    return (level * 0.05f + 1.0f) * static_cast<float>(GetPrefs(PrefsKey::INIT_SPEED, 1));
}

int GameManager::CalculateGetGold() {
    const int level = GetPrefs(PrefsKey::UN_AFFIXED_FLY, 1);
    return gold::Mul(level, level);
}

int GameManager::CalaculateCostCoin(int _level) {
    float t = std::ceil(static_cast<float>(_level) / 5.0f);
    t = t < 1 ? 1 : (t > 100000 ? 100000 : t);
    // In double: a stored level can be any int, and its square times the rest outgrows int64.
    const double cost = static_cast<double>(_level) * _level * t * 200;
    return cost >= 2147483647.0 ? INT_MAX : static_cast<int>(cost);
}
