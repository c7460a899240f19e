/*
 * Writes the rows of the win ranking: Start puts a row's own number on its label, while
 * FillRanking walks rows and amounts together, finds the player by matching the run's gold and
 * fills each live row through SetTextValue and MarkPlayer.
 */
#include "game/Achievement.h"

#include "engine/Log.h"
#include "game/Economy.h"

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

int Achievement::FillRanking(const std::vector<eng::Handle<Achievement>>& rows, std::span<const int> ranks,
                             const std::vector<std::string>& names, int run, const std::string& player) {
    int place = -1;
    // Stops at the shorter of the two lists; a missing name becomes empty text.
    for (size_t i = 0; i < rows.size() && i < ranks.size(); ++i) {
        std::string name = i < names.size() ? names[i] : std::string();
        const int amount = ranks[i];
        if (amount == run) {
            name = player;
            eng::Log::Debug("玩家的名称：" + player);
            place = static_cast<int>(i);
        }
        // A row whose handle is gone is skipped, though its place was already noted above.
        if (Achievement* row = rows[i].get()) {
            row->SetTextValue(name, std::to_string(amount), economy::PlaceLabel(i));
            row->MarkPlayer(amount == run);
        }
    }
    return place;
}
