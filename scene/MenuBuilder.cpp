/*
 * Builds the game's controller object and the canvas with the menu, run HUD, win and loss panels,
 * rating dialog, offline earnings dialog and toast. BuildMenu creates the controller first, and
 * the panel builders then store handles to their labels, images and objects in its fields, so
 * later code reaches the widgets through the controller instead of searching by name. Presses
 * travel the other way, through button listeners that call methods on the controller or on a
 * panel's own component. Pointers left in the SceneContext (canvas, menu, settings page) are what
 * the login and panel builders attach to, so BuildMenu has to run before them.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/Achievement.h"
#include "game/AwardValue.h"
#include "game/EvaluationPanel.h"
#include "game/GameManager.h"
#include "game/OfflineEarningTimer.h"
#include "game/UIInfoModule.h"
#include "race/GamingUI.h"
#include "race/WinConfetti.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"
#include "race/SteerHint.h"
#include "race/AffixedMark.h"
#include "race/RunBest.h"
#include "race/TrackHints.h"
#include "ui/TextPrompt.h"

namespace scene {

namespace {

using kit::Full;
using kit::Picture;
using kit::Rect;
using kit::Text;

using eng::Color;
using eng::GameObject;
using eng::Vec2;

using kit::kBackdrop;
using kit::kBar;
using kit::kBlue;
using kit::kBoard;
using kit::kDialog;
using kit::kGold;
using kit::kGreen;
using kit::kGrey;
using kit::kOrange;
using kit::kPaleBlue;
using kit::kPriceText;
using kit::kWhite;

// Anchors are fractions of the parent with y growing upward, so offsets from kTop are negative to
// move down into the parent and offsets from kBottom are positive to move up.
constexpr Vec2 kTop{0.5f, 1}, kCenter{0.5f, 0.5f}, kBottom{0.5f, 0};

// Stands in for the win panel's opening animation: calls `opened` a moment after each showing.
class PanelOpenedEvent : public eng::Component {
public:
    // Seconds between the panel becoming active and the call.
    float delay = 1.0f;
    // May stay empty: AfterDelay tests it before calling, so a panel without a callback just waits
    // and does nothing.
    std::function<void()> opened;

    // Every activation starts a new wait, so a panel that is hidden and shown again reports its
    // opening again.
    void OnEnable() override { routine_ = StartCoroutine(AfterDelay()); }
    // Cancels a wait still in progress, so a panel hidden before the delay has passed does not
    // report that it opened.
    void OnDisable() override { StopCoroutine(routine_); }

private:
    // Waits once and calls once; repetition comes only from OnEnable starting it again.
    eng::Routine AfterDelay() {
        co_await eng::WaitForSeconds{delay};
        if (opened) opened();
    }
    // Kept only so that OnDisable can stop the routine that the latest OnEnable started.
    eng::RoutineId routine_ = 0;
};

// Makes a child object and puts a label on it in one step. It returns the label rather than the
// object, so callers can chain .handle() to fill a field or keep the reference to adjust it.
eng::Label& TextAt(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, int fontSize, Color color = kWhite) {
    return Text(Rect(parent, name, anchor, pos, size), text, fontSize, color);
}

// A pill button with a caption; `action` runs on the controller while it lives.
GameObject& Button(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, Color color,
                   const std::string& caption, GameManager& game, std::function<void(GameManager&)> action) {
    GameObject& o = Rect(parent, name, anchor, pos, size);
    Picture(o, "ui_button", color);
    // The listener is registered with the controller as its owner, which is what makes the raw
    // pointer g usable inside it. The action is moved into the closure, because the parameter
    // itself ends with this call.
    o.AddComponent<eng::Button>().onClick.AddListener(game, [g = &game, action = std::move(action)] { action(*g); });
    // An empty caption creates no label at all. The collect buttons of the win and loss panels use
    // this and add two lines of their own, a caption and an amount.
    if (!caption.empty()) TextAt(o, "Text", kCenter, {0, 0}, size, caption, 54);
    return o;
}

// A gold amount: coin icon and a label to its right.
eng::Label& CoinAmount(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, int fontSize,
                       Color color = kGold, Vec2 pivot = kCenter) {
    // The row takes the name with "Row" appended, while the label inside keeps the plain name. Of
    // the 460 units, the coin covers 2 to 78 (centre 40, width 76) and the label runs from 96 to
    // 456.
    GameObject& row = Rect(parent, name + "Row", anchor, pos, {460, 90}, pivot);
    Picture(Rect(row, "Coin", {0, 0.5f}, {40, 0}, {76, 76}), "ui_coin", kWhite, false);
    // The pivot on the left edge makes x = 96 the start of the text. Together with the left
    // alignment below, a growing number extends to the right and never moves away from the coin.
    auto& label = Text(Rect(row, name, {0, 0.5f}, {96, 0}, {360, 90}, {0, 0.5f}), "0", fontSize, color);
    label.alignment = eng::TextAnchor::MiddleLeft;
    return label;
}

// One module cell: icon, title, multiplier lines, buy button with price.
UIInfoModule& ModuleCell(GameObject& area, const economy::ModuleInfo& spec, GameManager& game) {
    // Each cell gets the same place and size within the area, so the cells lie on top of one
    // another and are meant to be seen one at a time.
    GameObject& cell = Rect(area, spec.cellName, kCenter, {0, 0}, {980, 440});
    // Opaque: the ball resting at the start is behind it and must not show through.
    Picture(cell, "ui_panel", {kBoard.r, kBoard.g, kBoard.b, 1}, false);
    auto& module = cell.AddComponent<UIInfoModule>();
    module.module = spec.type;
    module.ModuleIcon = spec.icon;

    GameObject& iconBack = Rect(cell, "IconBack", {0, 0.5f}, {170, 20}, {240, 240});
    Picture(iconBack, "ui_panel", {1, 1, 1, 0.12f}, false);
    // The image starts without a sprite; the sprite name travels separately in ModuleIcon, set
    // above.
    module.ModuleIconImage =
        Picture(Rect(iconBack, "Icon", kCenter, {0, 0}, {190, 190}), "", kWhite, false).handle<eng::Image>();

    module.Title = TextAt(cell, "Title", kTop, {80, -60}, {620, 80}, "", 60, kGold).handle<eng::Label>();
    TextAt(cell, "Caption", kTop, {80, -140}, {620, 56}, "当前倍率", 42, kPaleBlue);
    module.LevelText = TextAt(cell, "LevelText", kTop, {80, -210}, {620, 80}, "", 66).handle<eng::Label>();
    // The ring cell's second value line holds the 贴地 module's multiplier; under 当前倍率 it reads
    // as a second multiplier of this module, so it stays out of sight.
    eng::Label& levelValue = TextAt(cell, "LevelValueText", kTop, {80, -280}, {620, 56}, "", 44, kPaleBlue);
    levelValue.gameObject().SetActive(false);
    // The handle is stored even though the object is hidden, so the field still refers to a real
    // label.
    module.LevelValueText = levelValue.handle<eng::Label>();

    // The button object is named after spec.toastAnchor, and BuildModules finds it again by that
    // same name. Change the two together.
    GameObject& buy = Rect(cell, spec.toastAnchor, {1, 0}, {-200, 90}, {340, 130});
    module.btn = Picture(buy, "ui_button", kWhite).handle<eng::Image>();
    // Copies the module type into the listener instead of capturing spec, which is a reference
    // belonging to the caller's loop and would not be valid at the time of a press.
    buy.AddComponent<eng::Button>().onClick.AddListener(game, [g = &game, type = spec.type] { g->Buy(type); });
    Picture(Rect(buy, "Coin", {0, 0.5f}, {58, 0}, {72, 72}), "ui_coin", kWhite, false);
    // BuildModules looks this object up by the name "CostCoinText" to hide it in the speed-up
    // cell.
    auto& price = Text(Rect(buy, "CostCoinText", {0, 0.5f}, {104, 0}, {220, 100}, {0, 0.5f}), "", 54, kPriceText);
    price.alignment = eng::TextAnchor::MiddleLeft;
    module.CostCoinText = price.handle<eng::Label>();
    module.NextText =
        TextAt(cell, "BuyCaption", {1, 0}, {-200, 190}, {340, 56}, "升级", 44, kWhite).handle<eng::Label>();
    return module;
}

void BuildModules(GameObject& menu, GameManager& game) {
    // High enough that its cell hides the ball resting at the start behind it.
    GameObject& area = Rect(menu, "Modules", kBottom, {0, 690}, {980, 440});
    for (const economy::ModuleInfo& spec : economy::Modules()) {
        UIInfoModule& module = ModuleCell(area, spec, game);
        // Appended in the order of economy::Modules(), the same order in which BuildTabs lays out
        // the tabs, so position i in this list and tab i belong to the same module.
        game.uIInfoModules.push_back(module.handle<UIInfoModule>());
        if (spec.type != ModuleType::SpeedUp) continue;
        // The speed-up cell shows its price and multiplier through the controller's own labels;
        // its CostCoinText keeps the raw start-up price, so it stays out of sight.
        GameObject& cell = module.gameObject();
        // Both lookups use the result directly, so the names must match those given in ModuleCell;
        // a renamed object would mean a null dereference while the scene is being built.
        GameObject& buy = cell.transform().Find(spec.toastAnchor)->gameObject();
        buy.transform().Find("CostCoinText")->gameObject().SetActive(false);
        // Same anchor, offset, size and font as the hidden CostCoinText, so the price sits beside
        // the coin exactly as in the other cells.
        auto& price = Text(Rect(buy, "affixedGoldTxt", {0, 0.5f}, {104, 0}, {220, 100}, {0, 0.5f}), "", 54, kPriceText);
        price.alignment = eng::TextAnchor::MiddleLeft;
        game.affixedGoldTxt = price.handle<eng::Label>();
        game.affixedMutliTxt =
            TextAt(cell, "affixedMutliTxt", kTop, {80, -210}, {620, 80}, "", 66).handle<eng::Label>();
    }
}

void BuildTabs(GameObject& menu, GameManager& game) {
    // The channel's banner takes the bottom 8 % of the screen; the menu stays clear of it.
    GameObject& bar = Rect(menu, "Tabs", kBottom, {0, 270}, {1060, 190});
    Picture(bar, "ui_panel", kBar, false);
    // One tab per module, then the settings tab.
    const auto tabs = economy::Modules();
    // Centres the row. With n modules plus the settings tab there are n + 1 buttons spaced 260
    // apart, spanning 260n between the first and last centres, so the first starts at -130n. For
    // three modules the centres are -390, -130, 130 and 390, and the outer edges at ±510 fit the
    // bar's ±530. A fourth module would reach ±640 and needs narrower tabs.
    float x = -130.0f * static_cast<float>(tabs.size());
    // Selected tabs are solid, the others framed.
    const std::vector<std::string> looks = {"ui_button", "ui_tab_off"};
    for (const economy::ModuleInfo& tab : tabs) {
        GameObject& o = Button(bar, tab.tabName, kCenter, {x, 0}, {240, 150}, kOrange, tab.tabCaption, game,
                               [type = tab.type](GameManager& g) { g.SelectModule(type); });
        // tabImage and tabSprites are pointers to members: each module entry names the controller
        // fields its tab fills, so one loop serves all modules without a switch on the type.
        game.*tab.tabImage = o.GetComponent<eng::Image>()->handle<eng::Image>();
        game.*tab.tabSprites = looks;
        // A tab's width of 240 plus a gap of 20. After the loop x is one step past the last module
        // tab, which is where the settings tab goes.
        x += 260;
    }
    GameObject& settings =
        Button(bar, "SettingBtn", kCenter, {x, 0}, {240, 150}, kBlue, "设置", game, &GameManager::SettingButton);
    game.SettingImg = settings.GetComponent<eng::Image>()->handle<eng::Image>();
    // The settings tab belongs to no module, so its image and sprites are stored in fields of
    // their own, in the same order: solid first, framed second.
    game.settingSprites = looks;
}

void BuildMenuPanel(SceneContext& ctx, GameObject& canvas, GameManager& game) {
    GameObject& menu = Full(canvas, "MenuUI");
    // Kept in the context as well as in the controller, because BuildPanels later hangs the
    // settings button on the menu so that it disappears along with it.
    ctx.menu = &menu;
    game.MenuUI = menu.handle();

    GameObject& top = Rect(menu, "TopBar", kTop, {0, -90}, {1040, 140});
    Picture(top, "ui_panel", kBar, false);
    // With the pivot on the left edge, x = 30 is the margin between the bar's edge and the row,
    // whatever the row's width.
    game.TotalCoin = CoinAmount(top, "TotalCoin", {0, 0.5f}, {30, 0}, 64, kGold, {0, 0.5f}).handle<eng::Label>();
    TextAt(menu, "GameTitle", kTop, {0, -240}, {900, 110}, "贴地飞球", 90, kWhite);

    GameObject& play = Rect(menu, "PlayBtn", kBottom, {0, 1070}, {280, 280});
    Picture(play, "ui_joystick_knob", kGreen);
    play.AddComponent<eng::Button>().onClick.AddListener(game, [g = &game] { g->PlayButton(); });
    TextAt(play, "Text", kCenter, {0, 0}, {260, 120}, "开始", 80);

    BuildModules(menu, game);
    // Left empty here; BuildSettingsPage fills it later through ctx.settingPage. Its top lines up
    // with that of the module cells, 650 + 260 = 690 + 220 = 910, and its bottom at 390 stays
    // above the tab bar, which ends at 365.
    GameObject& settingPage = Rect(menu, "SettingPage", kBottom, {0, 650}, {980, 520});
    ctx.settingPage = &settingPage;
    game.SettingPage = settingPage.handle();
    BuildTabs(menu, game);
}

void BuildHud(SceneContext& ctx, GameObject& canvas, GameManager& game) {
    GameObject& hud = Full(canvas, "GamingUI");
    ctx.hud = &hud;
    game.HUdUI = hud.handle();
    auto& display = hud.AddComponent<GamingUI>();

    GameObject& bar = Rect(hud, "LevelBar", kTop, {0, -130}, {1000, 130});
    Picture(bar, "ui_panel", kBar, false);
    GameObject& current = Rect(bar, "CurrLevel", {0, 0.5f}, {90, 0}, {120, 120});
    Picture(current, "ui_joystick_knob", kOrange, false);
    // The label goes on the disc object itself, not on a child, so the number always shares the
    // disc's rectangle.
    display.CurrLevelTxt = Text(current, "0", 56).handle<eng::Label>();
    GameObject& next = Rect(bar, "NextLevel", {1, 0.5f}, {-90, 0}, {120, 120});
    Picture(next, "ui_joystick_knob", kBlue, false);
    display.NextLevelTxt = Text(next, "1", 56).handle<eng::Label>();
    GameObject& track = Rect(bar, "ProgressBack", kCenter, {0, 0}, {640, 48});
    Picture(track, "ui_button", {0, 0, 0, 0.5f}, false);
    // Five units smaller than the track on each side (630 by 38 inside 640 by 48), which leaves a
    // dark rim around the gold.
    auto& fill = Picture(Rect(track, "Progress", kCenter, {0, 0}, {630, 38}), "ui_button", kGold, false);
    // In Filled mode the fill amount decides how much of the sprite is drawn, so progress changes
    // without resizing the rectangle. It starts at 0, an empty bar.
    fill.type = eng::Image::Type::Filled;
    fill.SetFillAmount(0);
    display.Progress = fill.handle<eng::Image>();

    game.Coins = CoinAmount(hud, "Coins", kTop, {0, -270}, 64).handle<eng::Label>();

    // Below the ball, above where the thumb steers.
    GameObject& hint = Rect(hud, "SteerHint", kCenter, {0, -420}, {860, 130});
    // Alpha 0 keeps the plate invisible from the start while its colour is already set, so only
    // the alpha has to change to show it.
    auto& hintPlate = Picture(hint, "ui_panel", {0.05f, 0.06f, 0.12f, 0}, false);
    auto& hintText = Text(Rect(hint, "Text", kCenter, {0, 0}, {820, 110}), "按住向上拖动，保持飞行", 56, kGold);
    // Only the alpha is cleared, so the label keeps its gold for when it is shown.
    hintText.color.a = 0;
    auto& steer = hint.AddComponent<SteerHint>();
    steer.label = hintText.handle<eng::Label>();
    steer.plate = hintPlate.handle<eng::Image>();

    // Under the gold: the mark of affixed flight, and the track's own lessons above the ball.
    GameObject& mark = Rect(hud, "AffixedMark", kTop, {0, -370}, {360, 96});
    auto& markPlate = Picture(mark, "ui_button", {0.2f, 0.75f, 1, 0}, false);
    // The text for 1 is just a starting value; the component below holds the label's handle and
    // can replace it.
    auto& markText = Text(Rect(mark, "Text", kCenter, {0, 0}, {340, 90}), AffixedMark::Text(1), 56, kWhite);
    auto& affixed = mark.AddComponent<AffixedMark>();
    affixed.label = markText.handle<eng::Label>();
    affixed.plate = markPlate.handle<eng::Image>();

    GameObject& lesson = Rect(hud, "TrackHint", kTop, {0, -520}, {940, 120});
    auto& lessonPlate = Picture(lesson, "ui_panel", {0.05f, 0.06f, 0.12f, 0}, false);
    auto& lessonText = Text(Rect(lesson, "Text", kCenter, {0, 0}, {900, 100}), "", 50, kGold);
    auto& lessons = lesson.AddComponent<TrackHints>();
    lessons.label = lessonText.handle<eng::Label>();
    lessons.plate = lessonPlate.handle<eng::Image>();
}

void BuildWinPanel(GameObject& canvas, GameManager& game) {
    GameObject& win = Full(canvas, "GameWinUI");
    Picture(win, "", kBackdrop);
    game.GameWinUI = win.handle();

    GameObject& particles = Full(win, "Particleobj");
    // Offsets from the centre of a screen 1920 units high, so heights of 700 to 880 out of 960
    // scatter the coins across its upper edge.
    const Vec2 spots[] = {{-420, 860}, {-250, 760}, {260, 820}, {430, 720}, {-60, 880}, {120, 700}};
    for (const Vec2& at : spots) Picture(Rect(particles, "Spark", kCenter, at, {80, 80}), "ui_coin", kWhite, false);
    particles.AddComponent<WinConfetti>();
    // Hidden apart from the panel itself: the controller holds its handle and has to activate it
    // separately.
    particles.SetActive(false);
    game.Particleobj = particles.handle();

    TextAt(win, "WinTitle", kTop, {0, -170}, {900, 120}, "恭喜过关", 96, kGold);
    game.ActualCoinWinText = CoinAmount(win, "ActualCoinWinText", kTop, {0, -290}, 60).handle<eng::Label>();
    auto& best = TextAt(win, "RunBest", kTop, {0, -372}, {900, 70}, "", 44, kWhite);
    win.AddComponent<RunBest>().label = best.handle<eng::Label>();

    GameObject& board = Rect(win, "Ranking", kTop, {0, -830}, {980, 940});
    Picture(board, "ui_panel", kBoard, false);
    for (int i = 0; i < 8; ++i) {
        // Rows are 104 high and 112 apart, leaving gaps of 8. Row 0 is centred at -70 and row 7 at
        // -70 - 784 = -854, so the last one ends at -906, inside the board's 940. More rows need a
        // taller board or a smaller step.
        GameObject& row = Rect(board, "Rank" + std::to_string(i + 1), kTop, {0, -70.0f - 112.0f * i}, {940, 104});
        // The first three places get a gold tint, the rest a faint white one.
        Picture(row, "ui_panel", i < 3 ? Color{1, 0.8f, 0.3f, 0.25f} : Color{1, 1, 1, 0.08f}, false);
        auto& rank = row.AddComponent<Achievement>();
        // Ranks count from 1 while the loop counts from 0, so achievements[0] holds rank 1.
        rank.Num = i + 1;
        rank.NumText = TextAt(row, "NumText", {0, 0.5f}, {60, 0}, {100, 100}, "", 54, kGold).handle<eng::Label>();
        auto& name = Text(Rect(row, "NameText", {0, 0.5f}, {130, 0}, {380, 100}, {0, 0.5f}), "", 46);
        name.alignment = eng::TextAnchor::MiddleLeft;
        rank.NameText = name.handle<eng::Label>();
        rank.CoinText = TextAt(row, "CoinText", kCenter, {170, 0}, {280, 100}, "", 46, kGold).handle<eng::Label>();
        rank.MultipleText = TextAt(row, "MultipleText", {1, 0.5f}, {-80, 0}, {140, 100}, "", 50, {1, 0.5f, 0.3f, 1})
                                .handle<eng::Label>();
        GameObject& mark = Rect(row, "PlayerMark", {0, 0.5f}, {440, 0}, {70, 56});
        Picture(mark, "ui_button", kGreen, false);
        TextAt(mark, "Text", kCenter, {0, 0}, {70, 56}, "你", 36);
        // Every row carries its own mark, hidden at first; the row's component holds the handle
        // that can reveal it.
        mark.SetActive(false);
        rank.playerMark = mark.handle();
        game.achievements.push_back(rank.handle<Achievement>());
    }

    GameObject& collect = Rect(win, "coinafterfinish", kBottom, {0, 360}, {1000, 340});
    game.coinafterfinish = collect.handle();
    // Member function pointers fit the action parameter directly, since std::function calls them
    // on the GameManager it is given.
    GameObject& single = Button(collect, "WinCollectBtn", kCenter, {-250, 0}, {440, 200}, kOrange, "", game,
                                &GameManager::CollectCoinAfterWin);
    TextAt(single, "Caption", kTop, {0, -50}, {420, 70}, "领取", 54);
    game.EarnedMoneyWin =
        TextAt(single, "EarnedMoneyWin", kBottom, {0, 50}, {420, 70}, "0", 50, kWhite).handle<eng::Label>();
    GameObject& twice = Button(collect, "WinCollectx2Btn", kCenter, {250, 0}, {440, 200}, kGreen, "", game,
                               &GameManager::CollectDoubleCoinAfterWin);
    TextAt(twice, "Caption", kTop, {0, -50}, {420, 70}, "双倍领取", 54);
    game.DoubleEarnedMoneyWin =
        TextAt(twice, "DoubleEarnedMoneyWin", kBottom, {0, 50}, {420, 70}, "0", 50, kWhite).handle<eng::Label>();
    game.WinCollectx2Btn = twice.handle();
    // The collect buttons stay hidden when the panel appears. PanelOpenedEvent below calls
    // ShowWinCollect one second later, so the result can be read first.
    collect.SetActive(false);

    auto& opened = win.AddComponent<PanelOpenedEvent>();
    // Looks the controller up at the time of the call rather than capturing game, and does nothing
    // if there is none by then.
    opened.opened = [] {
        if (GameManager::_gameManager) GameManager::_gameManager->ShowWinCollect();
    };
    // Comes last, once the panel is complete. Each later activation by the controller starts the
    // PanelOpenedEvent wait again.
    win.SetActive(false);
}

void BuildLossPanel(GameObject& canvas, GameManager& game) {
    GameObject& over = Full(canvas, "GameOverUI");
    Picture(over, "", kBackdrop);
    game.GameOverUI = over.handle();

    TextAt(over, "OverTitle", kTop, {0, -420}, {900, 130}, "挑战失败", 100, {1, 0.45f, 0.4f, 1});
    GameObject& box = Rect(over, "OverBox", kCenter, {0, 80}, {900, 420});
    Picture(box, "ui_panel", kBoard, false);
    TextAt(box, "Caption", kTop, {0, -80}, {800, 70}, "本局获得金币", 50);
    game.ActualCoinText = CoinAmount(box, "ActualCoinText", kCenter, {-30, -40}, 72).handle<eng::Label>();

    GameObject& block = Rect(over, "CoinEarnedAfterGameOver", kBottom, {0, 420}, {1000, 340});
    game.CoinEarnedAfterGameOver = block.handle();
    GameObject& single = Button(block, "OverCollectBtn", kCenter, {-250, 0}, {440, 200}, kOrange, "", game,
                                &GameManager::CollectCoinAfterOver);
    TextAt(single, "Caption", kTop, {0, -50}, {420, 70}, "领取", 54);
    game.EarnedMoney = TextAt(single, "EarnedMoney", kBottom, {0, 50}, {420, 70}, "0", 50).handle<eng::Label>();
    GameObject& twice = Button(block, "OverCollectx2Btn", kCenter, {250, 0}, {440, 200}, kGreen, "", game,
                               &GameManager::CollectDoubleCoinAfterOver);
    TextAt(twice, "Caption", kTop, {0, -50}, {420, 70}, "双倍领取", 54);
    game.DoubleEarnedMoney =
        TextAt(twice, "DoubleEarnedMoney", kBottom, {0, 50}, {420, 70}, "0", 50).handle<eng::Label>();
    game.OverCollectx2Btn = twice.handle();
    // Hidden like its counterpart on the win panel, but no PanelOpenedEvent is attached here, so
    // the block has to be activated through the controller's handle.
    block.SetActive(false);
    over.SetActive(false);
}

void BuildEvaluationPanel(GameObject& canvas, GameManager& game) {
    GameObject& panel = Rect(canvas, "EvaluationPanel", kCenter, {0, 0}, {860, 620});
    Picture(panel, "ui_panel", kDialog);
    TextAt(panel, "Title", kTop, {0, -90}, {780, 90}, "喜欢这个游戏吗？", 62, kGold);
    TextAt(panel, "Body", kTop, {0, -200}, {780, 80}, "给我们评个分吧！", 50);
    auto& rating = panel.AddComponent<EvaluationPanel>();
    GameObject& rate = Rect(panel, "EvaluationBtn", kBottom, {-190, 130}, {340, 140});
    Picture(rate, "ui_button", kGreen);
    // No listener is attached here: EvaluationPanel receives handles to both buttons, so their
    // behaviour belongs to that component and not to the controller.
    rating.EvaluationBtn = rate.AddComponent<eng::Button>().handle<eng::Button>();
    TextAt(rate, "Text", kCenter, {0, 0}, {320, 120}, "去评分", 54);
    GameObject& close = Rect(panel, "CloseBtn", kBottom, {190, 130}, {340, 140});
    Picture(close, "ui_button", kGrey);
    rating.CloseBtn = close.AddComponent<eng::Button>().handle<eng::Button>();
    TextAt(close, "Text", kCenter, {0, 0}, {320, 120}, "以后再说", 54);
    game.evaluation = panel.handle();
}

// A small modal: the dimmed menu under it takes no press until the gold is collected.
void BuildOfflineBar(GameObject& canvas, GameManager& /*game*/) {
    GameObject& bar = Full(canvas, "OfflineEarningBar");
    Picture(bar, "", kBackdrop);
    auto& timer = bar.AddComponent<OfflineEarningTimer>();
    // The component sits on the very object it refers to, so hiding offLineBar also deactivates
    // the timer component itself.
    timer.offLineBar = bar.handle();
    GameObject& panel = Rect(bar, "OfflinePanel", kCenter, {0, 80}, {860, 600});
    Picture(panel, "ui_panel", kDialog);
    TextAt(panel, "Title", kTop, {0, -80}, {780, 90}, "离线收益", 62, kGold);
    TextAt(panel, "Body", kTop, {0, -175}, {780, 70}, "离开期间赚到的金币", 44);
    TextAt(panel, "CapHint", kCenter, {0, -80}, {780, 60}, OfflineEarningTimer::CapHint(), 38, {0.8f, 0.85f, 1, 1});
    timer.earnedText = CoinAmount(panel, "earnedText", kCenter, {-30, 10}, 64).handle<eng::Label>();
    GameObject& single = Rect(panel, "CollectBtn", kBottom, {-200, 110}, {360, 150});
    Picture(single, "ui_button", kOrange);
    // The owner of this listener is the timer, not the controller as elsewhere in the menu,
    // because the pointer it captures is the timer's.
    single.AddComponent<eng::Button>().onClick.AddListener(timer, [t = &timer] { t->CollectHandle(); });
    timer.CollectText = TextAt(single, "Text", kCenter, {0, 0}, {340, 120}, "领取", 54).handle<eng::Label>();
    GameObject& twice = Rect(panel, "CollectBtnx2", kBottom, {200, 110}, {360, 150});
    Picture(twice, "ui_button", kGreen);
    twice.AddComponent<eng::Button>().onClick.AddListener(timer, [t = &timer] { t->Collectx2Handle(); });
    timer.Collectx2Text = TextAt(twice, "Text", kCenter, {0, 0}, {340, 120}, "双倍领取", 54).handle<eng::Label>();
    // Stored separately so the double button can be reached without touching the plain collect
    // button.
    timer.CollectBtnx2 = twice.handle();
    // Active, so its timer wakes with the scene; it hides the panel when nothing waits.
}

void BuildToast(GameObject& canvas) {
    // The resting position comes from TextPrompt itself, so the builder and the component cannot
    // disagree about where the toast belongs.
    GameObject& toast = Rect(canvas, "TextPrompt", kCenter, TextPrompt::kRest, {720, 100});
    // Never in the way of a press, even while it rests unseen at the centre.
    Picture(toast, "ui_panel", {0.05f, 0.06f, 0.12f, 0}, false);
    // Plate and label share the toast's own object, and TextPrompt is added to that object after
    // them without being handed any handles.
    auto& label = Text(toast, "", 60, kGold);
    label.color.a = 0;  // unseen until the first toast fades it in
    toast.AddComponent<TextPrompt>();
}

}  // namespace

void BuildMenu(SceneContext& ctx) {
    eng::Scene& scene = ctx.scene;

    // The controller comes first so it is awake before any display asks it for values.
    GameObject& controller = scene.CreateObject("GameManager");
    // Added ahead of GameManager on the same object, so it already exists when the controller
    // component is created.
    controller.AddComponent<AwardValue>();
    auto& music = controller.AddComponent<eng::AudioSource>();
    music.clip = "music";
    music.loop = true;
    auto& game = controller.AddComponent<GameManager>();
    game.bgMusic = music.handle<eng::AudioSource>();
    ctx.controller = &controller;

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<eng::RectTransform>();
    auto& surface = canvas.AddComponent<eng::Canvas>();
    // All positions and sizes in these builders are in units of a 1080 by 1920 portrait screen;
    // changing this shifts every layout number at once.
    surface.referenceResolution = {1080, 1920};
    // BuildLogin and BuildPanels check this pointer and log an error instead of building their
    // panels when it is null.
    ctx.canvas = &canvas;
    game.mCanvas = canvas.handle();

    // The order of these calls is the order of the canvas's children, and later children are drawn
    // over earlier ones: the full-screen panels cover the menu and HUD, and the toast, built last,
    // appears above them all.
    BuildMenuPanel(ctx, canvas, game);
    BuildHud(ctx, canvas, game);
    BuildWinPanel(canvas, game);
    BuildLossPanel(canvas, game);
    BuildEvaluationPanel(canvas, game);
    BuildOfflineBar(canvas, game);
    BuildToast(canvas);
}

}  // namespace scene
