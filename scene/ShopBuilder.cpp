#include <algorithm>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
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

constexpr eng::Vec2 kCell{126, 300};
constexpr float kSpacing = 6, kInset = 6;

const eng::Color kPanel{0.08f, 0.10f, 0.22f, 0.82f};
const eng::Color kCellBack{0.20f, 0.26f, 0.50f, 0.95f};
const eng::Color kBuy{1.0f, 0.62f, 0.12f, 1};
const eng::Color kGold{1.0f, 0.86f, 0.25f, 1};

// One cell: icon (tap to wear), lock, worn marker, award gold, and the buy button with its price.
void BuildCell(eng::GameObject& cell) {
    cell.AddComponent<eng::RectTransform>().sizeDelta = kCell;
    Picture(cell, "ui_panel", kCellBack, false);

    auto& icon = Rect(cell, "icon", {0.5f, 1}, {0, -8}, {112, 112}, {0.5f, 1});
    Picture(icon, "", eng::Color::White());
    icon.AddComponent<eng::Button>();

    auto& lock = Rect(cell, "lock", {0.5f, 1}, {0, -8}, {112, 112}, {0.5f, 1});
    Picture(lock, "ui_lock", {1, 1, 1, 0.9f}, false);

    auto& marker = Rect(cell, "selected", {1, 1}, {-4, -4}, {48, 48}, {1, 1});
    Picture(marker, "ui_check", {0.4f, 1, 0.45f, 1}, false);

    // The skin's gold for every run, named so it is not taken for a second price.
    auto& caption = Rect(cell, "awardCaption", {0, 1}, {2, -132}, {52, 36}, {0, 1});
    Text(caption, "每局", 24, eng::Color::White(), false);
    auto& coin = Rect(cell, "coin", {0, 1}, {52, -134}, {30, 30}, {0, 1});
    Picture(coin, "ui_coin", eng::Color::White(), false);
    auto& award = Rect(cell, "speedTxt", {0, 1}, {82, -130}, {44, 40}, {0, 1});
    auto& awardLabel = Text(award, "", 34, kGold, true);
    awardLabel.alignment = eng::TextAnchor::MiddleLeft;

    auto& light = Rect(cell, "light", {0.5f, 0}, {0, 6}, {118, 122}, {0.5f, 0});
    Picture(light, "ui_button", kBuy);
    light.AddComponent<eng::Button>();
    auto& price = Rect(light, "price", {0.5f, 0}, {0, 8}, {114, 48}, {0.5f, 0});
    Text(price, "", 40, eng::Color::White(), true);
    auto& priceCoin = Rect(light, "coin", {0.5f, 1}, {0, -10}, {52, 52}, {0.5f, 1});
    Picture(priceCoin, "ui_coin", eng::Color::White(), false);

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
    Picture(shop, "ui_panel", kPanel, false);
    auto& title = Rect(shop, "Title", {0.5f, 1}, {0, -6}, {600, 56}, {0.5f, 1});
    Text(title, "皮肤商店", 44, kGold, true);

    // The template itself is an empty, active object: its copies come out active.
    auto& cellTemplate = shop.AddChild("SkinItem");
    cellTemplate.SetTemplateBuilder(BuildCell);

    // The shop sizes the strip itself; centre the row it will make.
    std::vector<SkinSerial> skins = SceneSkins();
    const float n = static_cast<float>(skins.size());
    const float kRowWidth = kCell.x * n + kInset + kSpacing * std::max(n - 1, 0.0f);
    auto& strip = Rect(shop, "SkinStrip", {0, 1}, {(1080 - kRowWidth) / 2, -66}, kCell, {0, 1});
    auto& grid = strip.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = kCell;
    grid.spacing = {kSpacing, 0};
    grid.paddingLeft = kInset;
    auto& manager = strip.AddComponent<ShopManager>();
    manager.skinItem = cellTemplate.handle();
    manager.skinList = std::move(skins);
}

}  // namespace scene
