/*
 * Copies the given strings and colours into the cell's widgets, skipping any handle that is not
 * set, so a partly wired cell still works.
 */
#include "game/UIInfoModule.h"

void UIInfoModule::Start() {
    if (ModuleIconImage) ModuleIconImage->sprite = ModuleIcon;
}

void UIInfoModule::SetModleInfo(const std::string& _coin, const std::string& _level, const std::string& _levelVal) {
    if (CostCoinText) CostCoinText->text = _coin;
    if (LevelText) LevelText->text = _level;
    if (LevelValueText) LevelValueText->text = _levelVal;
}

void UIInfoModule::SetWhite() {
    if (btn) btn->color = eng::Color::White();
}

void UIInfoModule::Setgray() {
    if (btn) btn->color = kGray;
}

// At the last level nextMutli is ignored; otherwise 3 gives "升级到 X3".
void UIInfoModule::SetNext(int nextMutli, bool atMax) {
    if (NextText) NextText->text = atMax ? "已满级" : "升级到 X" + std::to_string(nextMutli);
}
