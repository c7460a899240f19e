#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"
#include "ui/BtnSetting.h"
#include "ui/HelperPanel.h"
#include "ui/PolicyButtons.h"
#include "ui/PolicyPanels.h"
#include "ui/Setting.h"
#include "ui/UICompatibility.h"
#include "ui/UiCanvas_SettingPanel.h"

namespace scene {

namespace {

using kit::Picture;
using kit::Rect;
using kit::Text;
using kit::TextButton;

using kit::kBackdrop;
using kit::kBlue;
using kit::kDialog;
using kit::kGold;
using kit::kOrange;
using kit::kRed;
// The publisher texts: as large as a phone reads comfortably. Their columns have fixed heights;
// the view ends below the last line.
constexpr int kPolicyFontSize = 56;

// A full-screen shaded panel with a dialog in the middle, hidden by its component at load.
eng::GameObject& Dialog(eng::GameObject& canvas, const std::string& name, const std::string& title, eng::Vec2 size,
                        eng::Vec2 pos = {0, 0}) {
    auto& panel = canvas.AddChild(name);
    panel.AddComponent<eng::RectTransform>().Stretch();
    Picture(panel, "", kBackdrop);
    panel.AddComponent<eng::CanvasGroup>().alpha = 0;
    auto& dialog = Rect(panel, "Dialog", {0.5f, 0.5f}, pos, size);
    Picture(dialog, "ui_panel", kDialog);
    Text(Rect(dialog, "Title", {0.5f, 1}, {0, -70}, {size.x - 240, 90}), title, 60, kGold);
    return panel;
}

// Policy text panel: the text scrolls in a view that ends above the banner strip.
template <class Panel>
void BuildTextPanel(eng::GameObject& canvas, const std::string& name, const std::string& title,
                    const std::string& content, const std::string& close) {
    // The dialog spans canvas y 180..1860; the banner takes the bottom 8% of the screen (154 units).
    auto& panel = Dialog(canvas, name, title, {1000, 1680}, {0, 100});
    // The name must match the child made in Dialog, since the result is dereferenced straight
    // away.
    auto& dialog = *panel.transform().Find("Dialog");
    TextButton(dialog.gameObject(), close, "关闭", {1, 1}, {-110, -70}, {180, 120}, kRed);
    constexpr float kViewWidth = 920, kTextWidth = 880;
    // The pivot at the top makes the offset a distance from the dialog's top edge: the view starts
    // 150 below it and ends at 1640 of 1680, so 40 units stay free underneath.
    auto& viewport = Rect(dialog.gameObject(), "Viewport", {0.5f, 1}, {0, -150}, {kViewWidth, 1490}, {0.5f, 1});
    // The panel makes the text 524 wider than its parent column, so the column is the middle of
    // the view that leaves the text kTextWidth wide.
    constexpr float kInset = (kViewWidth - (kTextWidth - 524)) / 2 / kViewWidth;
    auto& contentRect = viewport.AddChild("Content").AddComponent<eng::RectTransform>();
    // Worked through: the column is 880 - 524 = 356 wide, so (920 - 356) / 2 = 282 units stay free
    // on each side, and kInset is 282 / 920, about 0.307. The text then grows back to 880 and
    // keeps a margin of 20 on both sides of the view.
    contentRect.anchorMin = {kInset, 1};
    contentRect.anchorMax = {1 - kInset, 1};
    contentRect.pivot = {0.5f, 1};
    // The zero width adds nothing to what the anchors span; the height also starts at zero, with
    // the top edge pinned to the top of the view.
    contentRect.sizeDelta = {0, 0};
    auto& textObject = contentRect.gameObject().AddChild(content);
    auto& textRect = textObject.AddComponent<eng::RectTransform>();
    // The text spans its column's full width and hangs from the top, so added height extends it
    // downwards.
    textRect.anchorMin = {0, 1};
    textRect.anchorMax = {1, 1};
    textRect.pivot = {0.5f, 1};
    // The label starts empty; the policy text itself is not set by this builder.
    auto& label = Text(textObject, "", kPolicyFontSize);
    label.bold = false;
    label.alignment = eng::TextAnchor::UpperLeft;
    auto& bar = viewport.AddChild("ScrollIndicator");
    bar.AddComponent<eng::RectTransform>();
    // Scrolling sits on the viewport and needs handles to three objects below it, so the column,
    // the label and the indicator have to be created first.
    auto& scroll = viewport.AddComponent<eng::ScrollRect>();
    scroll.content = contentRect.handle<eng::RectTransform>();
    scroll.text = label.handle<eng::Label>();
    // White with alpha 0: the indicator exists from the start but cannot be seen until something
    // raises its alpha.
    scroll.indicator = Picture(bar, "", {1, 1, 1, 0}, false).handle<eng::Image>();
    // The template argument is the only difference in behaviour between the two policy panels; the
    // object names passed in account for the rest. The component gets no handles here, so it is
    // added after the named children it belongs with.
    panel.AddComponent<Panel>();
}

void BuildSettingsPage(SceneContext& ctx) {
    if (!ctx.settingPage) {
        eng::Log::Error("settings: the menu has no settings page");
        return;
    }
    auto& page = Rect(*ctx.settingPage, "Setting", {0.5f, 0.5f}, {0, 0}, {960, 520});
    // Opaque, as the module cells are: the ball resting at the start is behind it.
    Picture(page, "ui_panel", {kit::kBoard.r, kit::kBoard.g, kit::kBoard.b, 1}, false);
    auto& setting = page.AddComponent<Setting>();
    struct Switch {
        const char* name;
        const char* label;
        const char* caption;
        eng::Handle<eng::Image> Setting::*image;
        std::array<std::string, 2> Setting::*sprites;
        const char* sprite;
        void (Setting::*toggle)();
    };
    const Switch switches[] = {
        {"MusicSwitch", "MusicLabel", "音乐", &Setting::MusicImg, &Setting::MusicSprites, "ui_music",
         &Setting::SetMusicToggle},
        {"SoundSwitch", "SoundLabel", "音效", &Setting::SoundImg, &Setting::SoundSprites, "ui_sound",
         &Setting::SetSoundToggle},
        {"ShockSwitch", "ShockLabel", "震动", &Setting::ShockImg, &Setting::ShockSprites, "ui_shock",
         &Setting::SetShockToggle},
    };
    float x = -310;
    for (const Switch& sw : switches) {
        const std::string sprite = sw.sprite;
        auto& o = Rect(page, sw.name, {0.5f, 1}, {x, -120}, {190, 190});
        setting.*sw.image = Picture(o, sprite + "_on", eng::Color::White()).handle<eng::Image>();
        setting.*sw.sprites = {sprite + "_off", sprite + "_on"};
        o.AddComponent<eng::Button>().onClick.AddListener(setting,
                                                          [&setting, toggle = sw.toggle] { (setting.*toggle)(); });
        Text(Rect(page, sw.label, {0.5f, 1}, {x, -255}, {260, 70}), sw.caption, 50);
        x += 310;
    }

    // A third button, 存档, comes beside them with its panel.
    TextButton(page, "PrivacyPolicyButton", "隐私政策", {0.5f, 0}, {-310, 90}, {290, 144}, kBlue)
        .gameObject()
        .AddComponent<PrivacyPolicyButton>();
    TextButton(page, "UserAgreementButton", "用户协议", {0.5f, 0}, {0, 90}, {290, 144}, kBlue)
        .gameObject()
        .AddComponent<UserAgreementButton>();
}

void BuildSettingsPanel(eng::GameObject& canvas, eng::GameObject& menu) {
    // On the menu's top bar, so it goes away with the menu during a run.
    auto& button = Rect(menu, "BtnSetting", {1, 1}, {-100, -90}, {140, 140});
    Picture(button, "ui_button", kOrange);
    Text(Rect(button, "Label", {0.5f, 0.5f}, {0, 0}, {130, 80}), "设置", 44);
    button.AddComponent<eng::Button>();
    button.AddComponent<BtnSetting>();

    auto& panel = Dialog(canvas, "SettingPanel", "设置", {900, 1000});
    auto& dialog = panel.transform().Find("Dialog")->gameObject();
    // The buttons stand in a column that closes up over a hidden one (联系我们 is on two channels
    // only), and the dialog is as tall as what it shows.
    constexpr eng::Vec2 kCell{560, 140};
    auto& column = Rect(dialog, "Buttons", {0.5f, 1}, {0, -170}, {kCell.x, 0}, {0.5f, 1});
    auto& grid = column.AddComponent<eng::GridLayoutGroup>();
    grid.cellSize = kCell;
    grid.spacing = {0, 40};
    grid.fixedColumns = 1;
    grid.fitHeight = dialog.GetComponent<eng::RectTransform>()->handle<eng::RectTransform>();
    grid.fitExtra = 170 + 100 + 200;  // the title above; a gap and the close button below
    TextButton(column, "PrivacyPolicyButton", "隐私政策", {0.5f, 1}, {0, 0}, kCell, kBlue)
        .gameObject()
        .AddComponent<PrivacyPolicyButton>();
    TextButton(column, "UserAgreementButton", "用户协议", {0.5f, 1}, {0, 0}, kCell, kBlue)
        .gameObject()
        .AddComponent<UserAgreementButton>();
    TextButton(column, "EmailButton", "联系我们", {0.5f, 1}, {0, 0}, kCell, kBlue)
        .gameObject()
        .AddComponent<EmailButton>();
    grid.Arrange();
    TextButton(dialog, "CloseButton_SettingPanel", "关闭", {0.5f, 0}, {0, 130}, {420, 140}, kRed);
    panel.AddComponent<UiCanvas_SettingPanel>();
}

// Built like the settings dialog: fixed text and one close button inside, with the controlling
// component on the outer panel.
void BuildEmailPanel(eng::GameObject& canvas) {
    auto& panel = Dialog(canvas, "EmailPanel", "联系我们", {900, 800});
    auto& dialog = panel.transform().Find("Dialog")->gameObject();
    auto& text = Text(Rect(dialog, "Content", {0.5f, 0.5f}, {0, 60}, {780, 300}),
                      "遇到问题或有任何建议，\n欢迎通过发布方客服邮箱联系我们。", 44);
    text.bold = false;
    TextButton(dialog, "Btn_Close_UserPanel", "关闭", {0.5f, 0}, {0, 130}, {420, 140}, kRed);
    panel.AddComponent<UiCanvas_EmailPanel>();
}

// Only the two channels with a help page keep this object; it switches itself off elsewhere.
void BuildHelp(eng::GameObject& canvas) {
    auto& help = Rect(canvas, "HelperPanel", {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    TextButton(help, "BtnHelp", "帮助", {0, 1}, {100, -100}, {140, 140}, kOrange);
    auto& panel = help.AddChild("Panel");
    panel.AddComponent<eng::RectTransform>().Stretch();
    Picture(panel, "", kBackdrop);
    auto& image = Rect(panel, "Image", {0.5f, 0.5f}, {0, 0}, {900, 1200});
    Picture(image, "ui_panel", kDialog);
    auto& text = Text(Rect(image, "Text", {0.5f, 0.5f}, {0, 80}, {780, 800}),
                      "按住摇杆控制小球飞行。\n贴地飞过标记区域、穿过圆环，\n都能赚到更多金币！", 44);
    text.bold = false;
    TextButton(image, "BtnReturn", "返回", {0.5f, 0}, {0, 130}, {420, 140}, kRed);
    help.AddComponent<HelperPanel>();
}

}  // namespace

// The keyboard's focus: four gold edges around the focused button, never in the way of a press.
void BuildFocusRing(eng::GameObject& canvas) {
    auto& ring = canvas.AddChild("KeyboardFocus");
    ring.AddComponent<eng::RectTransform>();
    kit::Edges(ring, 8, kGold, false);
    for (const auto& edge : ring.children()) edge->SetActive(false);
    ring.AddComponent<eng::KeyboardFocus>();
}

// The settings page hangs on its own parent and needs no canvas, so it is built before the canvas
// check; the rest is skipped when there is no canvas.
void BuildPanels(SceneContext& ctx) {
    BuildSettingsPage(ctx);
    if (!ctx.canvas) {
        eng::Log::Error("panels: no canvas");
        return;
    }
    eng::GameObject& canvas = *ctx.canvas;
    BuildSettingsPanel(canvas, ctx.menu ? *ctx.menu : canvas);
    BuildTextPanel<UiCanvas_PrivacyPolicy>(canvas, "PrivacyPolicyPanel", "隐私政策", "UserContent_PrivacyPolicy",
                                           "CloseButton_PrivacyPolicy");
    BuildTextPanel<UiCanvas_UserAgreement>(canvas, "UserAgreementPanel", "用户协议", "UserContent_UserAgreement",
                                           "CloseButton_UserAgreement");
    BuildEmailPanel(canvas);
    BuildHelp(canvas);

    canvas.AddChild("UICompatibility").AddComponent<UICompatibility>();
    ctx.scene.CreateObject("TouchGesture").AddComponent<eng::TouchGesture>();

    // The login panel covers everything, these panels included, while it is up.
    if (auto* login = canvas.transform().Find("LoginPanel")) login->SetAsLastSibling();
    // Has to follow the move above: a ring built earlier would end up underneath the login panel,
    // and focus on its buttons could not be seen.
    BuildFocusRing(canvas);
}

}  // namespace scene
