/*
 * Puts a pause button on the in-race display and a hidden dialog with a resume button on the
 * canvas, both driving one PauseMenu component that sits on the display.
 */
#include "engine/Log.h"
#include "race/PauseMenu.h"
#include "scene/GameScene.h"
#include "scene/UiKit.h"

namespace scene {

void BuildPause(SceneContext& ctx) {
    if (!ctx.canvas || !ctx.hud) {
        eng::Log::Error("pause: the scene has no canvas or in-race display");
        return;
    }
    auto& menu = ctx.hud->AddComponent<PauseMenu>();
    // Beside the run's gold, clear of the level bar above and of the thumb below.
    kit::TextButton(*ctx.hud, "PauseBtn", "暂停", {1, 1}, {-110, -270}, {170, 120}, kit::kBlue, 46)
        .onClick.AddListener(menu, [&menu] { menu.Pause(); });

    auto& panel = kit::ModalDialog(*ctx.canvas, "PausePanel", "已暂停", {760, 520});
    // Resume goes into the modal's Dialog child, so this name must match the one ModalDialog gives
    // it.
    auto& dialog = *panel.transform().Find("Dialog");
    kit::TextButton(dialog.gameObject(), "ResumeBtn", "继续", {0.5f, 0}, {0, 140}, {420, 150}, kit::kGreen, 60)
        .onClick.AddListener(menu, [&menu] { menu.Resume(); });
    panel.SetActive(false);
    menu.panel = panel.handle();
}

}  // namespace scene
