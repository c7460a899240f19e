/*
 * Builds the dialog that carries a save to another phone as a code, with an export view and an
 * import view. Every button ends in a call on one SavePanel component, which sits on the dialog's
 * root and gets handles to the views, labels, field and buttons it works with. That component has
 * to exist before the buttons, since their listeners hold a reference to it. The settings page
 * gets its entry button last, so the dialog is complete even without that page.
 */
#include <string>

#include "engine/Log.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"
#include "ui/SavePanel.h"

namespace scene {

namespace {

using kit::Picture;
using kit::Rect;
using kit::Text;
using kit::TextButton;

using kit::kBlue;
using kit::kGreen;
using kit::kRed;
constexpr eng::Color kPale = kit::kPaleBlue;

// Anchored to the middle of the parent's top edge, so a y of -355 lies 355 units below it.
eng::Label& Line(eng::GameObject& parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                 const std::string& text, int fontSize, eng::Color color = kit::kWhite, bool bold = false) {
    return Text(Rect(parent, name, {0.5f, 1}, pos, size), text, fontSize, color, bold);
}

// Action is a pointer to a SavePanel member function. The listener copies it, because the
// parameter is gone by the time the button is pressed, but holds the panel by reference. The
// returned object lets the caller keep a handle, as for the confirm and undo buttons.
template <class Action>
eng::GameObject& Press(eng::GameObject& parent, const std::string& name, const std::string& caption, eng::Vec2 pos,
                       eng::Vec2 size, eng::Color color, SavePanel& panel, Action action) {
    auto& button = TextButton(parent, name, caption, {0.5f, 1}, pos, size, color, 48);
    button.onClick.AddListener(panel, [&panel, action] { (panel.*action)(); });
    return button.gameObject();
}

}  // namespace

void BuildSave(SceneContext& ctx) {
    if (!ctx.canvas) {
        eng::Log::Error("save: the scene has no canvas");
        return;
    }
    auto& root = kit::ModalDialog(*ctx.canvas, "SavePanel", "存档", {980, 1640});
    auto& dialog = root.transform().Find("Dialog")->gameObject();
    dialog.GetComponent<eng::RectTransform>()->anchoredPosition = {0, 60};
    auto& panel = root.AddComponent<SavePanel>();

    Press(dialog, "ExportBtn", "导出存档", {-230, -220}, {420, 144}, kBlue, panel, &SavePanel::ShowExport);
    Press(dialog, "ImportBtn", "导入存档", {230, -220}, {420, 144}, kBlue, panel, &SavePanel::ShowImport);
    Line(dialog, "Intro", {0, -355}, {880, 110}, "换手机时：旧手机导出存档码发给自己，\n新手机导入这个存档码即可。", 40,
         kPale);

    // What the export shows: the code, whether it reached the clipboard, and a way to copy again.
    auto& exportView = Rect(dialog, "ExportView", {0.5f, 1}, {0, -430}, {960, 560}, {0.5f, 1});
    panel.exportView = exportView.handle();
    panel.codeText = Line(exportView, "CodeText", {0, -140}, {900, 260}, "", 62, kit::kGold, true).handle<eng::Label>();
    panel.copyText = Line(exportView, "CopyText", {0, -310}, {900, 60}, "", 40).handle<eng::Label>();
    Press(exportView, "CopyBtn", "复制", {0, -430}, {360, 144}, kBlue, panel, &SavePanel::Copy);

    // The import: a field to paste into, what the code holds beside what the player has, the
    // confirmation, and the undo of the last import.
    auto& importView = Rect(dialog, "ImportView", {0.5f, 1}, {0, -430}, {960, 1000}, {0.5f, 1});
    // Hangs from the same point as the export view, so the two overlap whenever both are active.
    panel.importView = importView.handle();
    auto& fieldObject = Rect(importView, "CodeField", {0.5f, 1}, {-120, -75}, {660, 130});
    fieldObject.AddComponent<eng::Image>().color = {0.96f, 0.97f, 1, 1};
    auto& field = fieldObject.AddComponent<eng::InputField>();
    field.placeholder = "在这里粘贴存档码";
    field.characterLimit = 200;
    panel.field = field.handle<eng::InputField>();
    Press(importView, "PasteBtn", "粘贴", {350, -75}, {220, 144}, kBlue, panel, &SavePanel::Paste);
    panel.message = Line(importView, "Message", {0, -190}, {900, 64}, "", 46, kit::kGold, true).handle<eng::Label>();

    auto& compare = Rect(importView, "Compare", {0.5f, 1}, {0, -230}, {900, 360}, {0.5f, 1});
    Picture(compare, "ui_panel", {1, 1, 1, 0.08f}, false);
    panel.compare = compare.handle();
    // Seven lines, the first one blank. The rows match the two value columns only while SavePanel
    // writes its texts with the same lines in the same order.
    const std::string captions = "\n金币\n贴地等级\n飞行等级\n圆环等级\n皮肤\n关卡";
    // Columns 280 wide at -300, 0 and 300 leave gaps of 20 and reach 440 to either side, inside
    // the 900 wide frame.
    auto column = [&compare](const char* name, float x, const std::string& text, eng::Color color) {
        auto& label = Text(Rect(compare, name, kit::kCenter, {x, 0}, {280, 340}), text, 40, color, false);
        label.alignment = eng::TextAnchor::MiddleCenter;
        return label.handle<eng::Label>();
    };
    column("Captions", -300, captions, kPale);
    panel.codeSide = column("CodeSide", 0, "", kit::kGold);
    panel.nowSide = column("NowSide", 300, "", kit::kWhite);
    panel.confirmBtn =
        Press(importView, "ConfirmImportBtn", "确认导入", {0, -680}, {480, 144}, kGreen, panel, &SavePanel::Confirm)
            .handle();
    panel.undoText = Line(importView, "UndoText", {0, -780}, {900, 100}, "", 36, kPale).handle<eng::Label>();
    panel.undoBtn =
        Press(importView, "UndoBtn", "撤销", {0, -895}, {420, 144}, kit::kOrange, panel, &SavePanel::Undo).handle();

    // Made without Press, which anchors to the top: this one sits in the 210 units the import view
    // leaves at the bottom, 1640 - 430 - 1000.
    auto& close = TextButton(dialog, "SaveCloseBtn", "关闭", {0.5f, 0}, {0, 120}, {420, 144}, kRed, 48);
    close.onClick.AddListener(panel, [&panel] { panel.Close(); });

    // The entry on the settings page, beside the policy buttons.
    eng::Transform* page = ctx.settingPage ? ctx.settingPage->transform().Find("Setting") : nullptr;
    if (!page) {
        eng::Log::Error("save: no settings page to hold the 存档 button");
        return;
    }
    TextButton(page->gameObject(), "SaveBtn", "存档", {0.5f, 0}, {310, 90}, {290, 144}, kGreen)
        .onClick.AddListener(panel, [&panel] { panel.Open(); });
}

}  // namespace scene
