#include "scene/GameScene.h"

namespace scene {

void BuildLogin(SceneContext& /*ctx*/) {}

}  // namespace scene
