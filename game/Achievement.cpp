/*
 * Writes one ranking row's place, texts and player marker, testing each handle first so that an
 * unset one is simply skipped.
 */
#include "game/Achievement.h"

void Achievement::Start() {
    if (NumText) NumText->text = std::to_string(Num);
}

void Achievement::SetTextValue(const std::string& _name, const std::string& _coin, const std::string& _multi) {
    if (NameText) NameText->text = _name;
    if (CoinText) CoinText->text = _coin;
    if (MultipleText) MultipleText->text = _multi;
}

void Achievement::MarkPlayer(bool mine) {
    if (auto* mark = playerMark.get()) mark->SetActive(mine);
}
