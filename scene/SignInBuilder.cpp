/*
 * Builds the daily sign-in: a dialog on the canvas with one cell per day, a plain and a double
 * claim and a close button, and a button on the menu that opens the dialog again. All of them work
 * through one DailySignIn component on the menu, which gets handles to the parts it changes. The
 * dialog and the menu button both start inactive, so neither shows until it is switched on.
 */
#include <string>

#include "engine/Log.h"
#include "game/DailySignIn.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"

namespace scene {

namespace {

using kit::Picture;
using kit::Rect;
using kit::Text;

}  // namespace

void BuildSignIn(SceneContext& ctx) {
    if (!ctx.canvas || !ctx.menu) {
        eng::Log::Error("签到: the scene has no canvas or menu");
        return;
    }
    // On the menu, so it looks for its day only while the menu is up.
    auto& signIn = ctx.menu->AddComponent<DailySignIn>();

    auto& panel = kit::ModalDialog(*ctx.canvas, "SignInPanel", "每日签到", {1000, 1040});
    auto& dialog = panel.transform().Find("Dialog")->gameObject();
    Text(Rect(dialog, "Hint", {0.5f, 1}, {0, -165}, {900, 60}), "每天来领一次，断签也不清零", 40, kit::kWhite, false);

    // Days 1 to 4 on top, 5 and 6 below with the prize of day 7 beside them, twice as wide.
    for (int d = 1; d <= DailySignIn::kDays; ++d) {
        const bool top = d <= 4;
        // Cells 210 wide stand 230 apart, so day 1 is at -345 and day 4 at 345; day 5 starts again
        // at -345 and day 6 is at -115. Day 7, 440 wide around 230, spans 10 to 450, just the room
        // of the third and fourth columns above.
        const float x = top     ? -345.0f + 230.0f * static_cast<float>(d - 1)
                        : d < 7 ? -345.0f + 230.0f * static_cast<float>(d - 5)
                                : 230.0f;
        const eng::Vec2 size{d == 7 ? 440.0f : 210.0f, 270};
        auto& cell = Rect(dialog, "Day" + std::to_string(d), {0.5f, 1}, {x, top ? -355.0f : -655.0f}, size);
        DailySignIn::DayCell c;
        c.back = Picture(cell, "ui_panel", {0.22f, 0.30f, 0.58f, 1}, false).handle<eng::Image>();
        Text(Rect(cell, "Title", {0.5f, 1}, {0, -40}, {size.x - 10, 60}), "第" + std::to_string(d) + "天", 42);
        Picture(Rect(cell, "Coin", {0.5f, 0.5f}, {0, 5}, {d == 7 ? 110.0f : 80.0f, d == 7 ? 110.0f : 80.0f}), "ui_coin",
                kit::kWhite, false);
        c.amount =
            Text(Rect(cell, "Amount", {0.5f, 0}, {0, 75}, {size.x - 10, 56}), "", 42, kit::kGold).handle<eng::Label>();
        c.mark =
            Text(Rect(cell, "Mark", {0.5f, 0}, {0, 24}, {size.x - 10, 48}), "", kit::kMinFontSize).handle<eng::Label>();
        // Appended in day order, so the component can match cells to days by position.
        signIn.cells.push_back(c);
    }

    auto& claim =
        kit::TextButton(dialog, "SignInClaimBtn", "领取", {0.5f, 0}, {-225, 130}, {410, 150}, kit::kOrange, 50);
    claim.onClick.AddListener(signIn, [&signIn] { signIn.Claim(); });
    // The caption is the button's child named Label; its handle lets the component change the text
    // later.
    signIn.claimText =
        claim.gameObject().transform().Find("Label")->gameObject().GetComponent<eng::Label>()->handle<eng::Label>();
    auto& twice =
        kit::TextButton(dialog, "SignInClaimx2Btn", "双倍领取", {0.5f, 0}, {225, 130}, {410, 150}, kit::kGreen, 50);
    twice.onClick.AddListener(signIn, [&signIn] { signIn.Claimx2(); });
    // Here the whole button is handed over besides its caption, unlike the plain claim.
    signIn.claimx2Btn = twice.gameObject().handle();
    signIn.claimx2Text =
        twice.gameObject().transform().Find("Label")->gameObject().GetComponent<eng::Label>()->handle<eng::Label>();
    kit::TextButton(dialog, "SignInCloseBtn", "关闭", {1, 1}, {-100, -75}, {160, 100}, kit::kGrey, 40)
        .onClick.AddListener(signIn, [&signIn] { signIn.Close(); });

    panel.SetActive(false);
    signIn.panel = panel.handle();

    // Left of the settings button at the top of the menu.
    auto& reopen = kit::TextButton(*ctx.menu, "SignInBtn", "签到", {1, 1}, {-260, -90}, {150, 120}, kit::kOrange, 44);
    reopen.onClick.AddListener(signIn, [&signIn] { signIn.OpenFromMenu(); });
    reopen.gameObject().SetActive(false);
    signIn.menuBtn = reopen.gameObject().handle();
}

}  // namespace scene
