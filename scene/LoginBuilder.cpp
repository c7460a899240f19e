#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "login/FirstIn.h"
#include "login/LoginManager.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"

namespace scene {

namespace {

using kit::Picture;
using kit::Rect;
using kit::Text;

}  // namespace

void BuildLogin(SceneContext& ctx) {
    ctx.scene.CreateObject("FirstIn").AddComponent<FirstIn>();

    if (!ctx.canvas) {
        eng::Log::Error("login panel: no canvas");
        return;
    }
    // Full-screen shade: nothing under the panel takes a press while it is up.
    auto& panel = ctx.canvas->AddChild("LoginPanel");
    panel.AddComponent<eng::RectTransform>().Stretch();
    panel.AddComponent<eng::Image>().color = kit::kBackdrop;

    auto& dialog = Rect(panel, "Dialog", {0.5f, 0.5f}, {0, 60}, {920, 880});
    auto& back = dialog.AddComponent<eng::Image>();
    back.sprite = "ui_panel";
    back.color = kit::kDialog;

    // The age-appropriateness note that phone and browser stores ask for on the start screen: a
    // strip along the dialog's top, above its title, so it covers nothing a player reads.
    auto& ageNote = Rect(dialog, "AgeNote", {0.5f, 1}, {0, -36}, {840, 96}, {0.5f, 1});
    auto& ageBack = ageNote.AddComponent<eng::Image>();
    ageBack.sprite = "ui_panel";
    ageBack.color = {0.10f, 0.55f, 0.30f, 0.92f};
    Text(Rect(ageNote, "Label", {0.5f, 0.5f}, {0, 0}, {820, 80}), kAgeNote, 40, eng::Color::White());
    ageNote.SetActive(eng::Platform::IsAndroid() || eng::Platform::IsWeb());

    Text(Rect(dialog, "Title", {0.5f, 1}, {0, -180}, {820, 90}), "欢迎来到贴地飞球", 64, kit::kGold);
    Text(Rect(dialog, "Hint", {0.5f, 1}, {0, -270}, {820, 60}), "给自己起个名字吧", 44, eng::Color::White());

    auto& fieldObject = Rect(dialog, "NameField", {0.5f, 0.5f}, {0, 10}, {760, 140});
    fieldObject.AddComponent<eng::Image>().color = {0.96f, 0.97f, 1, 1};
    auto& field = fieldObject.AddComponent<eng::InputField>();
    field.placeholder = "请输入名字";
    field.characterLimit = 12;

    auto& confirm = Rect(dialog, "ConfirmButton", {0.5f, 0}, {0, 150}, {480, 150});
    auto& confirmImage = confirm.AddComponent<eng::Image>();
    confirmImage.sprite = "ui_button";
    confirmImage.color = kit::kGreen;
    auto& confirmButton = confirm.AddComponent<eng::Button>();
    field.submit = confirmButton.handle<eng::Button>();
    Text(Rect(confirm, "Label", {0.5f, 0.5f}, {0, 0}, {440, 120}), "开始游戏", 60, eng::Color::White());

    // The manager lives on a root object: typing a name marks it to survive scene loads.
    auto& manager = ctx.scene.CreateObject("LoginManager").AddComponent<LoginManager>();
    manager.login = panel.handle();
    manager.userInput = field.handle<eng::InputField>();
    confirmButton.onClick.AddListener(manager, [&manager] { manager.LoginScene(); });
}

}  // namespace scene
