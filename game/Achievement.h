#pragma once
// One row of the win ranking: place, runner name, gold and place multiplier.
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class Achievement : public eng::Component {
public:
    std::string backSpr;
    eng::Handle<eng::Label> NumText, NameText, CoinText, MultipleText;
    eng::Handle<eng::GameObject> playerMark;  // shown on the player's own row
    int Num = 0;                              // 1 for the top row

    void Start() override;
    void SetTextValue(const std::string& _name, const std::string& _coin, const std::string& _multi);
    void MarkPlayer(bool mine);

    // Fills the rows, top place first, from the eight amounts: runner names, gold and place
    // labels, and the player's name and mark on the row holding `run`. The player's place (0 for
    // the top), or -1 when no row holds it.
    static int FillRanking(const std::vector<eng::Handle<Achievement>>& rows, std::span<const int> ranks,
                           const std::vector<std::string>& names, int run, const std::string& player);
};
