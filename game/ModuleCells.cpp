/*
 * Fills the menu's upgrade cells and carries out their purchases, working on the controller's
 * moduleDict, labels and award tables. Setup has to run first, because Find, and through it
 * Refresh, reads the moduleDict that Setup fills. A purchase goes through LevelUp, which spends
 * the gold and raises the stored level; the non-zero level it returns is what Refresh needs to
 * rewrite the texts.
 */
#include "game/ModuleCells.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/UIInfoModule.h"
#include "ui/TextPrompt.h"

namespace cells {

namespace {

constexpr int kMax = GameManager::MAX_LEVEL;

void SetText(const eng::Handle<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string Multiplier(int mutli) {
    // Appending, rather than "X" + to_string, dodges a false -Wrestrict of GCC 12 at -O3.
    std::string text = "X";
    text += std::to_string(mutli);
    return text;
}

// "金币不足" at the buy button the player pressed.
void NotEnoughGold(const char* anchorName) {
    // Played before the lookups, so the refusal is heard even when the anchor or the toast label
    // is missing.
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

const std::vector<AwardLevel>& Table(const GameManager& gm, ModuleType type) {
    return economy::Table(gm.awardVal.get(), type);
}

void ShowNext(const GameManager& gm, UIInfoModule& cell) {
    const int level = economy::Level(cell.module);
    // At the top level the lookup stays on kMax instead of asking for a level beyond it, and the
    // flag tells the cell that the top is reached.
    cell.SetNext(economy::Mutli(Table(gm, cell.module), std::min(level + 1, kMax)), level >= kMax);
}

}  // namespace

UIInfoModule* Find(const GameManager& gm, ModuleType type) {
    const auto it = gm.moduleDict.find(type);
    return it == gm.moduleDict.end() ? nullptr : it->second.get();
}

void Setup(GameManager& gm) {
    // Read once up front because the OffEarn cell also shows the speed-up multiplier.
    const int ls = economy::Level(ModuleType::SpeedUp);
    for (const auto& handle : gm.uIInfoModules) {
        UIInfoModule* cell = handle.get();
        if (!cell) continue;
        std::string title, coin, level, value;
        // emplace leaves an existing entry alone, so the first cell of a type stays the one Find
        // returns. A duplicate falls through with its strings still empty, which blanks its title
        // and info.
        if (!gm.moduleDict.emplace(cell->module, handle).second) {
            eng::Log::Error("a second module cell of type " + std::to_string(static_cast<int>(cell->module)) +
                            " is left empty");
        } else {
            const economy::ModuleInfo& m = economy::Module(cell->module);
            const std::vector<AwardLevel>& table = Table(gm, m.type);
            const int l = economy::Level(m.type);
            title = m.title;
            if (m.type == ModuleType::SpeedUp) {
                // The speed-up cell shows its price and multiplier through the controller's own labels.
                coin = std::to_string(economy::Price(table, l));
                SetText(gm.affixedGoldTxt, l == kMax ? "MAX" : GameManager::GetValueStr(economy::Price(table, l)));
                SetText(gm.affixedMutliTxt, Multiplier(economy::Mutli(table, l)));
            } else {
                coin = l == kMax ? "MAX" : GameManager::GetValueStr(economy::Price(table, l));
                level = Multiplier(economy::Mutli(table, l));
                if (m.type == ModuleType::OffEarn)
                    value = Multiplier(economy::Mutli(Table(gm, ModuleType::SpeedUp), ls));
            }
        }
        SetText(cell->Title, title);
        cell->SetModleInfo(coin, level, value);
        ShowNext(gm, *cell);
    }
}

int LevelUp(GameManager& gm, ModuleType type) {
    const economy::ModuleInfo& m = economy::Module(type);
    const int level = economy::Level(type);
    if (level == kMax) return 0;
    // The price and the level land together: a kill in between must not charge for nothing.
    eng::PrefsTransaction tx;
    // Spending comes first: when it fails, the function returns with the level unwritten and
    // nothing committed.
    if (!economy::Spend(economy::Price(Table(gm, type), level))) {
        NotEnoughGold(m.toastAnchor);
        return 0;
    }
    gm.SetPrefs(m.levelKey, level + 1);
    tx.Commit();
    GameSounds::Play(GameSound::Purchase);
    // Read back from the store rather than computed, so the caller gets the level the other
    // lookups will see.
    return economy::Level(type);
}

void Refresh(GameManager& gm, ModuleType type, int now) {
    const std::vector<AwardLevel>& table = Table(gm, type);
    const int price = economy::Price(table, now);
    const std::string coin = now == kMax ? "MAX" : GameManager::GetValueStr(price);
    UIInfoModule* cell = Find(gm, type);
    // The speed-up module's price and multiplier sit in the controller's two labels, so its cell
    // gets no new info text here and the labels are updated even without a cell.
    if (type == ModuleType::SpeedUp) {
        SetText(gm.affixedGoldTxt, coin);
        SetText(gm.affixedMutliTxt, Multiplier(economy::Mutli(table, now)));
    } else if (cell) {
        cell->SetModleInfo(coin, Multiplier(economy::Mutli(table, now)), "");
    }
    // An OffEarn purchase also rewrites the multiplier label, with the speed-up module's value and
    // not its own.
    if (type == ModuleType::OffEarn)
        SetText(gm.affixedMutliTxt,
                Multiplier(economy::Mutli(Table(gm, ModuleType::SpeedUp), economy::Level(ModuleType::SpeedUp))));
    if (cell) ShowNext(gm, *cell);
    // This can only gray the cell, never whiten it. The gold has already been spent here, so it is
    // weighed against the price at the new level: with 50 left and a price of 60 the cell turns
    // gray, with 60 left it does not.
    if (cell && gm.GetCoin() < price) cell->Setgray();
}

}  // namespace cells
