#include "scene/GameScene.h"

namespace scene {

void BuildMenu(SceneContext& /*ctx*/) {}

}  // namespace scene
