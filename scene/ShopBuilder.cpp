#include "scene/GameScene.h"

namespace scene {

void BuildShop(SceneContext& /*ctx*/) {}

}  // namespace scene
