#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"
#include "shop/ShopManager.h"
#include "shop/SkinItem.h"

namespace scene {

namespace {

using kit::Picture;
using kit::Rect;
using kit::Text;

// Wide enough that neighbouring cards' press areas never meet; eight of them scroll.
constexpr eng::Vec2 kCell{168, 300};
constexpr float kSpacing = 12, kInset = 12;
constexpr eng::Vec2 kFoot{148, 122};  // the price's button, and what takes its place once bought

const eng::Color kCellBack{0.20f, 0.26f, 0.50f, 0.95f};

// One card: icon, lock, award gold and the buy button with its price. The whole card is the
// button that wears a bought skin; where the price was it then says 使用, and the worn skin
// shows a gold frame and 使用中.
void BuildCell(eng::GameObject& cell) {
    cell.AddComponent<eng::RectTransform>().sizeDelta = kCell;
    Picture(cell, "ui_panel", kCellBack, false);
    cell.AddComponent<eng::Button>();

    auto& icon = Rect(cell, "icon", {0.5f, 1}, {0, -8}, {112, 112}, {0.5f, 1});
    Picture(icon, "", eng::Color::White());
    icon.AddComponent<eng::Button>();

    auto& lock = Rect(cell, "lock", {0.5f, 1}, {0, -8}, {112, 112}, {0.5f, 1});
    Picture(lock, "ui_lock", {1, 1, 1, 0.9f}, false);

    // The skin's gold for every run, named so it is not taken for a second price.
    auto& caption = Rect(cell, "awardCaption", {0, 1}, {2, -126}, {78, 44}, {0, 1});
    Text(caption, "每局", kit::kMinFontSize, eng::Color::White(), false);
    auto& coin = Rect(cell, "coin", {0, 1}, {80, -132}, {30, 30}, {0, 1});
    Picture(coin, "ui_coin", eng::Color::White(), false);
    // Caption and award with room to spare on the smallest phone's font, so neither wraps.
    auto& award = Rect(cell, "speedTxt", {0, 1}, {110, -124}, {58, 48}, {0, 1});
    auto& awardLabel = Text(award, "", kit::kMinFontSize, kit::kGold, true);
    awardLabel.alignment = eng::TextAnchor::MiddleLeft;

    auto& wear = Rect(cell, "wear", {0.5f, 0}, {0, 6}, kFoot, {0.5f, 0});
    Picture(wear, "ui_button", kit::kBlue, false);
    Text(Rect(wear, "Label", kit::kCenter, {0, 0}, {kFoot.x - 8, 60}), "使用", 44);

    auto& light = Rect(cell, "light", {0.5f, 0}, {0, 6}, kFoot, {0.5f, 0});
    Picture(light, "ui_button", kit::kOrange);
    light.AddComponent<eng::Button>();
    auto& price = Rect(light, "price", {0.5f, 0}, {0, 8}, {kFoot.x - 4, 48}, {0.5f, 0});
    Text(price, "", 40, eng::Color::White(), true);
    auto& priceCoin = Rect(light, "coin", {0.5f, 1}, {0, -10}, {52, 52}, {0.5f, 1});
    Picture(priceCoin, "ui_coin", eng::Color::White(), false);

    // The worn skin: a gold frame round the card and 使用中 where the price was.
    auto& marker = kit::Full(cell, "selected");
    kit::Edges(marker, 8, kit::kGold, true);
    auto& worn = Rect(marker, "worn", {0.5f, 0}, {0, 6}, kFoot, {0.5f, 0});
    Picture(worn, "ui_button", kit::kGreen, false);
    Text(Rect(worn, "Label", kit::kCenter, {0, 0}, {kFoot.x - 8, 60}), "使用中", 40);

    auto& item = cell.AddComponent<SkinItem>();
    item.lights = light.handle();
    item.luck = lock.handle();
    item.selected = marker.handle();
    item.speedTxt = awardLabel.handle<eng::Label>();
}

// Scene values of the skins, one per line of "datas/skinData" (which then overwrites prices,
// speeds and award gold); skin i wears the textures "skin<i>" and "skin_icon<i>".
std::vector<SkinSerial> SceneSkins() {
    int count = 0;
    try {
        count = CountSkinLines(eng::Resources::LoadText("datas/skinData"));
    } catch (const eng::ResourceError& e) {
        eng::Log::Error(std::string("skin shop: ") + e.what() + "; no skins on sale");
    }
    std::vector<SkinSerial> skins;
    for (int i = 0; i < count; ++i)
        skins.push_back(
            {"skin_icon" + std::to_string(i), 100 * (i + 1), 25 + i, 10 + 5 * i, "skin" + std::to_string(i)});
    return skins;
}

}  // namespace

void BuildShop(SceneContext& ctx) {
    eng::GameObject* host = ctx.menu ? ctx.menu : ctx.canvas;
    if (!host) {
        eng::Log::Error("skin shop: no menu to sit in");
        return;
    }
    auto& shop = Rect(*host, "SkinShop", {0.5f, 1}, {0, -320}, {1080, 380}, {0.5f, 1});
    Picture(shop, "ui_panel", kit::kBoard, false);
    auto& title = Rect(shop, "Title", {0.5f, 1}, {0, -6}, {600, 56}, {0.5f, 1});
    Text(title, "皮肤商店", 44, kit::kGold, true);

    // The template itself is an empty, active object: its copies come out active.
    auto& cellTemplate = shop.AddChild("SkinItem");
    cellTemplate.SetTemplateBuilder(BuildCell);

    // However many skins the data lists, the row scrolls sideways within the shop; a row that
    // fits stands in the middle. The view is tall enough for the price buttons' press areas.
    auto& view = Rect(shop, "SkinView", {0.5f, 1}, {0, -62}, {1060, 312}, {0.5f, 1});
    auto& scroll = view.AddComponent<eng::ScrollRect>();
    scroll.horizontal = true;
    auto& strip = Rect(view, "SkinStrip", {0, 1}, {0, 0}, kCell, {0, 1});
    scroll.content = strip.GetComponent<eng::RectTransform>()->handle<eng::RectTransform>();
    auto& grid = strip.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = kCell;
    grid.spacing = {kSpacing, 0};
    grid.paddingLeft = kInset;
    auto& manager = strip.AddComponent<ShopManager>();
    manager.skinItem = cellTemplate.handle();
    manager.skinList = SceneSkins();
}

}  // namespace scene
