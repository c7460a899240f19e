#include "scene/GameScene.h"

namespace scene {

void BuildGameScene(eng::Scene& scene) {
    SceneContext ctx{scene};
    BuildMenu(ctx);
    BuildTrack(ctx);
    BuildShop(ctx);
    BuildLogin(ctx);
    BuildPanels(ctx);
}

void RegisterGameScene(eng::Scene& scene) { scene.RegisterScene(kGameScene, BuildGameScene); }

}  // namespace scene
