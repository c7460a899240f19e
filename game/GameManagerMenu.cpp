// The menu half of the controller: play button, tabs, module cells and purchases.
#include "core/SceneObjectExtension.h"
#include "engine/Log.h"
#include "game/AdvertTable.h"
#include "game/GameManager.h"
#include "game/Economy.h"
#include "game/GoldMath.h"
#include "game/ModuleCells.h"
#include "game/UIInfoModule.h"

namespace {

// An unwired image or a list too short for the index keeps the sprite it had.
void SetSprite(const eng::Handle<eng::Image>& image, const std::vector<std::string>& sprites, bool selected) {
    const size_t i = selected ? 0 : 1;
    if (image && i < sprites.size()) image->sprite = sprites[i];
}

}  // namespace

void GameManager::PlayButton() {
    if (flow.Play()) eng::Log::Debug("PlayButton");
}

// A null `shown` selects the settings page. Modules are matched by address, not by type, so the
// pointer must refer to an element of economy::Modules(); a copy would match no tab and hide every
// cell.
void GameManager::SelectTab(const economy::ModuleInfo* shown) {
    for (const economy::ModuleInfo& m : economy::Modules()) {
        SetSprite(this->*m.tabImage, this->*m.tabSprites, shown == &m);
        if (UIInfoModule* cell = cells::Find(*this, m.type)) cell->gameObject().SetActive(shown == &m);
    }
    SetSprite(SettingImg, settingSprites, !shown);
    Show(SettingPage, !shown);
    // Cleared first because only CheckAffordable sets it again, so the settings page leaves no
    // module tab on record.
    shownTab_.reset();
    if (shown) CheckAffordable(shown->type);
    adverts::At(adverts::Moment::MenuTab);
}

void GameManager::CheckAffordable(ModuleType type) {
    shownTab_ = type;
    // Recorded before the cell is looked up, so the gold counts as checked even when the module
    // has no cell.
    checkedCoin_ = GetCoin();
    UIInfoModule* cell = cells::Find(*this, type);
    if (!cell) return;
    // Gold equal to the cost still counts as enough: only a strictly smaller amount grays the
    // button.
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

void GameManager::Buy(ModuleType type) {
    const int now = cells::LevelUp(*this, type);
    // Zero means nothing was bought, so the texts and the recorded gold stay as they were.
    if (!now) return;
    cells::Refresh(*this, type, now);
    // The purchase has judged the new gold; only a later change asks the tab's rule again.
    checkedCoin_ = GetCoin();
}

void GameManager::BuySpeeding() { Buy(ModuleType::SpeedUp); }
void GameManager::BuyGoldEarn() { Buy(ModuleType::GoldEarn); }
void GameManager::BuyEarning() { Buy(ModuleType::OffEarn); }

float GameManager::CalculateSpeedUp() {
    const float level = static_cast<float>(economy::Level(ModuleType::SpeedUp));
    // Each level adds 5% of the stored initial speed: level 4 with a stored 1 gives (0.2 + 1) * 1
    // = 1.2.
    return (level * 0.05f + 1.0f) * static_cast<float>(GetPrefs(PrefsKey::INIT_SPEED, 1));
}

int GameManager::CalculateGetGold() {
    const int level = economy::Level(ModuleType::GoldEarn);
    // The square of the level, so level 12 gives 144; gold::Mul stops at the int limit instead of
    // wrapping.
    return gold::Mul(level, level);
}

int GameManager::CalaculateCostCoin(int _level) { return economy::CostCoin(_level); }
