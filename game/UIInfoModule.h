#pragma once
// One upgrade-module cell of the menu: icon, title, price and multiplier lines, buy button.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"

class UIInfoModule : public eng::Component {
public:
    ModuleType module = ModuleType::SpeedUp;
    std::string ModuleIcon;  // sprite name
    eng::Handle<eng::Image> ModuleIconImage;
    eng::Handle<eng::Image> btn;
    eng::Handle<eng::Label> Title, CostCoinText, LevelText, LevelValueText;
    eng::Handle<eng::Label> NextText;  // over the buy button: what the next level gives

    void Start() override;

    void SetModleInfo(const std::string& _coin, const std::string& _level, const std::string& _levelVal);
    // "升级到 X<mutli>", or "已满级" at the last level.
    void SetNext(int nextMutli, bool atMax);
    void SetWhite();
    // Marks the buy button as out of reach; SetWhite undoes it.
    void Setgray();

    static constexpr eng::Color kGray{0.55f, 0.55f, 0.55f, 1};
};
