#pragma once
// One row of the win ranking: place, runner name, gold and place multiplier.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class Achievement : public eng::Component {
public:
    std::string backSpr;
    eng::Handle<eng::Label> NumText, NameText, CoinText, MultipleText;
    eng::Handle<eng::GameObject> playerMark;  // shown on the player's own row
    int Num = 0;  // 1 for the top row

    void Start() override;
    void SetTextValue(const std::string& _name, const std::string& _coin, const std::string& _multi);
    void MarkPlayer(bool mine);
};
