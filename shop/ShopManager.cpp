/*
 * Turns the skin records into a row of cells and puts the stored skin back on. Awake fills the
 * records from the skin table; Start then builds the cells, sizes the strip and wears the stored
 * skin, in that order, because ChangeSkinBaseGold finds a skin by searching the cells. A record's
 * position in skinList, its cell's ID and the stored index are one number, so reordering the list
 * changes which skin a stored index means.
 */
#include "shop/ShopManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

ShopManager* ShopManager::Instance = nullptr;

void ShopManager::Awake() {
    Instance = this;
    try {
        // Overwrites the numbers of records already in skinList and adds none, so the list's
        // length comes from the scene.
        ReadSkinData(eng::Resources::LoadText("datas/skinData"), skinList);
    } catch (const eng::ResourceError& e) {
        eng::Log::Error(std::string("skin data: ") + e.what() + "; skins keep their scene values");
    }
    if (skinList.empty()) eng::Log::Error("the skin shop has no skins; the ball keeps its own look");
}

void ShopManager::Start() {
    CreateCells();
    SizeStrip();

    const int k = eng::PlayerPrefs::GetInt(SKIN_INDEX, -1);
    if (k == -1) return;
    // Only a shrunken skin list can leave an index behind; wear nothing rather than a stranger.
    if (k < 0 || static_cast<size_t>(k) >= skinList.size()) {
        eng::Log::Error("stored Skin_Index " + std::to_string(k) + " is not one of the " +
                        std::to_string(skinList.size()) + " skins; no skin worn");
        return;
    }
    ChangeSkinBaseGold(k, skinList[static_cast<size_t>(k)]);
}

void ShopManager::OnDestroy() {
    // A newer manager may already have taken Instance; only the current one clears it.
    if (Instance == this) Instance = nullptr;
}

void ShopManager::CreateCells() {
    if (!skinItem) {
        eng::Log::Error("skin shop has no cell template");
        return;
    }
    for (size_t i = 0; i < skinList.size(); ++i) {
        eng::GameObject& cell = gameObject().scene().Instantiate(*skinItem, &gameObject());
        cell.SetName("super" + std::to_string(i));
        if (auto* light = cell.transform().Find("light"))
            if (auto* price = light->gameObject().GetComponentInChildren<eng::Label>(true))
                price->text = GameManager::GetValueStr(skinList[i].price);
        auto* item = cell.GetComponent<SkinItem>();
        if (!item) {
            eng::Log::Error("skin cell template has no SkinItem");
            continue;
        }
        item->SetInfo(skinList[i]);
        // init() builds its prefs key from ID, so ID comes first; with the default 0 the cell
        // would show the lock state of skin 0.
        item->ID = static_cast<int>(i);
        item->init();
        itemList.push_back(item->handle<SkinItem>());
    }
}

void ShopManager::SizeStrip() {
    auto* rect = gameObject().GetComponent<eng::RectTransform>();
    auto* grid = gameObject().GetComponent<eng::GridLayoutGroup>();
    if (!rect || !grid) return;
    const int n = static_cast<int>(skinList.size());
    // Three cells 100 wide, padding 10 and spacing 20 give 300 + 10 + 40 = 350. The max keeps an
    // empty list from subtracting a gap.
    rect->sizeDelta = {grid->cellSize.x * n + grid->paddingLeft + grid->spacing.x * std::max(n - 1, 0),
                       grid->cellSize.y};
}

void ShopManager::ChangeSkinBaseGold(int _ID, SkinSerial /*itemGold*/) {
    SkinItem* worn = nullptr;
    for (auto& item : itemList)
        if (item && item->ID == _ID) {
            worn = item.get();
            break;
        }
    if (!worn) {
        eng::Log::Error("no skin cell with ID " + std::to_string(_ID));
        return;
    }
    // A listener may run anything; keep the cell alive by handle, not by pointer.
    const auto wornHandle = worn->handle<SkinItem>();
    // Listeners get the record held by the cell; the second parameter is ignored.
    EventManager::Instance().DispatchEvent(SKIN_CHANGE, std::any(worn->skinSerial));
    if (wornHandle && wornHandle->selected) wornHandle->selected->SetActive(true);
    eng::PlayerPrefs::SetInt(SKIN_INDEX, _ID);
    for (auto& item : itemList)
        if (item && item.get() != wornHandle.get() && item->selected) item->selected->SetActive(false);
}
