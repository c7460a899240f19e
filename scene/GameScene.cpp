#include "scene/GameScene.h"

#include "engine/ui/Widgets.h"
#include "game/GameSounds.h"

namespace scene {

void BuildGameScene(eng::Scene& scene) {
    GameSounds::Install();
    eng::Button::onAnyClick = [] { GameSounds::Play(GameSound::Button); };
    SceneContext ctx{scene};
    BuildMenu(ctx);
    BuildTrack(ctx);
    BuildShop(ctx);
    BuildLogin(ctx);
    BuildPanels(ctx);
    BuildSave(ctx);
    BuildSignIn(ctx);
    BuildPause(ctx);
    // The ball starts before the shop re-applies the worn skin, so the ball's own start speed does
    // not overwrite the skin's: the skin then holds in every run, not only the one after wearing it.
    if (ctx.player) ctx.player->transform().SetAsFirstSibling();
}

void RegisterGameScene(eng::Scene& scene) { scene.RegisterScene(kGameScene, BuildGameScene); }

}  // namespace scene
