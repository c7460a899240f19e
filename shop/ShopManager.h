#pragma once
// The skin strip of the menu: builds one cell per skin from the template, sizes the strip for one
// row and wears the stored skin again at every scene load by sending it as "skin_change".
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "shop/SkinItem.h"
#include "game/Economy.h"
#include "game/SkinSerial.h"

class ShopManager : public eng::Component {
public:
    static ShopManager* Instance;
    static constexpr const char* SKIN_CHANGE = "skin_change";
    static constexpr const char* SKIN_INDEX = economy::kSkinIndex;

    float SkinBaseGold = 0;
    eng::Handle<eng::GameObject> skinItem;  // the cell template
    int ItemCount = 0;
    std::vector<eng::Handle<SkinItem>> itemList;
    std::vector<SkinSerial> skinList;  // scene records; prices and stats come from "datas/skinData"

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Wears skin _ID: sends its record as "skin_change" and moves the marker to it.
    void ChangeSkinBaseGold(int _ID, SkinSerial itemGold);

private:
    void CreateCells();
    void SizeStrip();
};
