// The menu half of the controller: play button, tabs, module cells and purchases.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Log.h"
#include "core/SceneObjectExtension.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AdvertTable.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "game/UIInfoModule.h"
#include "ui/TextPrompt.h"

namespace {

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
    GameSounds::Play(GameSound::Refused);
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

void GameManager::PlayButton() {
    if (flow.Play()) eng::Log::Debug("PlayButton");
}

UIInfoModule* GameManager::Cell(ModuleType type) const {
    const auto it = moduleDict.find(type);
    return it == moduleDict.end() ? nullptr : it->second.get();
}

void GameManager::SetupModules() {
    const int ls = economy::Level(ModuleType::SpeedUp);
    for (const auto& handle : uIInfoModules) {
        UIInfoModule* cell = handle.get();
        if (!cell) continue;
        std::string title, coin, level, value;
        if (!moduleDict.emplace(cell->module, handle).second) {
            eng::Log::Error("a second module cell of type " + std::to_string(static_cast<int>(cell->module)) +
                            " is left empty");
        } else {
            const economy::ModuleInfo& m = economy::Module(cell->module);
            const std::vector<AwardLevel>& table = Table(m.type);
            const int l = economy::Level(m.type);
            title = m.title;
            if (m.type == ModuleType::SpeedUp) {
                // The speed-up cell shows its price and multiplier through the controller's own labels.
                coin = std::to_string(economy::Price(table, l));
                SetText(affixedGoldTxt, l == MAX_LEVEL ? "MAX" : GetValueStr(economy::Price(table, l)));
                SetText(affixedMutliTxt, Multiplier(economy::Mutli(table, l)));
            } else {
                coin = l == MAX_LEVEL ? "MAX" : GetValueStr(economy::Price(table, l));
                level = Multiplier(economy::Mutli(table, l));
                if (m.type == ModuleType::OffEarn) value = Multiplier(economy::Mutli(Table(ModuleType::SpeedUp), ls));
            }
        }
        SetText(cell->Title, title);
        cell->SetModleInfo(coin, level, value);
        ShowNext(*cell);
    }
}

void GameManager::SelectTab(const economy::ModuleInfo* shown) {
    for (const economy::ModuleInfo& m : economy::Modules()) {
        SetSprite(this->*m.tabImage, this->*m.tabSprites, shown == &m);
        if (UIInfoModule* cell = Cell(m.type)) cell->gameObject().SetActive(shown == &m);
    }
    SetSprite(SettingImg, settingSprites, !shown);
    Show(SettingPage, !shown);
    shownTab_.reset();
    if (shown) CheckAffordable(shown->type);
    adverts::At(adverts::Moment::MenuTab);
}

void GameManager::CheckAffordable(ModuleType type) {
    shownTab_ = type;
    checkedCoin_ = GetCoin();
    UIInfoModule* cell = Cell(type);
    if (!cell) return;
    if (checkedCoin_ < CalaculateCostCoin(economy::Level(type)))
        cell->Setgray();
    else
        cell->SetWhite();
}

void GameManager::SelectModule(ModuleType type) { SelectTab(&economy::Module(type)); }
void GameManager::SpeedButton() { SelectModule(ModuleType::SpeedUp); }
void GameManager::GoldButton() { SelectModule(ModuleType::GoldEarn); }
void GameManager::EarningButton() { SelectModule(ModuleType::OffEarn); }
void GameManager::SettingButton() { SelectTab(nullptr); }

int GameManager::LevelUp(ModuleType type) {
    const economy::ModuleInfo& m = economy::Module(type);
    const int level = economy::Level(type);
    if (level == MAX_LEVEL) return 0;
    // The price and the level land together: a kill in between must not charge for nothing.
    eng::PrefsTransaction tx;
    if (!economy::Spend(economy::Price(Table(type), level))) {
        NotEnoughGold(m.toastAnchor);
        return 0;
    }
    SetPrefs(m.levelKey, level + 1);
    tx.Commit();
    GameSounds::Play(GameSound::Purchase);
    return economy::Level(type);
}

void GameManager::RefreshCell(ModuleType type, int now) {
    const std::vector<AwardLevel>& table = Table(type);
    const int price = economy::Price(table, now);
    const std::string coin = now == MAX_LEVEL ? "MAX" : GetValueStr(price);
    UIInfoModule* cell = Cell(type);
    if (type == ModuleType::SpeedUp) {
        SetText(affixedGoldTxt, coin);
        SetText(affixedMutliTxt, Multiplier(economy::Mutli(table, now)));
    } else if (cell) {
        cell->SetModleInfo(coin, Multiplier(economy::Mutli(table, now)), "");
    }
    if (type == ModuleType::OffEarn)
        SetText(affixedMutliTxt,
                Multiplier(economy::Mutli(Table(ModuleType::SpeedUp), economy::Level(ModuleType::SpeedUp))));
    if (cell) ShowNext(*cell);
    if (cell && GetCoin() < price) cell->Setgray();
    // The purchase has judged the new gold; only a later change asks the tab's rule again.
    checkedCoin_ = GetCoin();
}

void GameManager::ShowNext(UIInfoModule& cell) {
    const int level = economy::Level(cell.module);
    cell.SetNext(economy::Mutli(Table(cell.module), std::min(level + 1, MAX_LEVEL)), level >= MAX_LEVEL);
}

void GameManager::Buy(ModuleType type) {
    if (const int now = LevelUp(type)) RefreshCell(type, now);
}

void GameManager::BuySpeeding() { Buy(ModuleType::SpeedUp); }
void GameManager::BuyGoldEarn() { Buy(ModuleType::GoldEarn); }
void GameManager::BuyEarning() { Buy(ModuleType::OffEarn); }

float GameManager::CalculateSpeedUp() {
    const float level = static_cast<float>(economy::Level(ModuleType::SpeedUp));
    return (level * 0.05f + 1.0f) * static_cast<float>(GetPrefs(PrefsKey::INIT_SPEED, 1));
}

int GameManager::CalculateGetGold() {
    const int level = economy::Level(ModuleType::GoldEarn);
    return gold::Mul(level, level);
}

int GameManager::CalaculateCostCoin(int _level) {
    float t = std::ceil(static_cast<float>(_level) / 5.0f);
    t = t < 1 ? 1 : (t > 100000 ? 100000 : t);
    // In double: a stored level can be any int, and its square times the rest outgrows int64.
    const double cost = static_cast<double>(_level) * _level * t * 200;
    return cost >= 2147483647.0 ? INT_MAX : static_cast<int>(cost);
}
