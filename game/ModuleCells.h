#pragma once
// The menu's upgrade cells as the controller shows them: each cell's texts (and the speed-up
// module's own two labels), what the next level gives, and the purchase with its "金币不足". The
// controller's menu operations forward here.
#include "game/Economy.h"

class GameManager;
class UIInfoModule;

namespace cells {

// Fills moduleDict and every cell; a second cell of a type is left empty (logged).
void Setup(GameManager& gm);
UIInfoModule* Find(const GameManager& gm, ModuleType type);
// Buys the next level: the new level, or 0 when at the top or short of gold (toast).
int LevelUp(GameManager& gm, ModuleType type);
// The texts after a purchase reached `level`, grayed when the next price is out of reach.
void Refresh(GameManager& gm, ModuleType type, int level);

}  // namespace cells
