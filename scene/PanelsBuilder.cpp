#include "scene/GameScene.h"

namespace scene {

void BuildPanels(SceneContext& /*ctx*/) {}

}  // namespace scene
