#include "scene/GameScene.h"

namespace scene {

void BuildTrack(SceneContext& /*ctx*/) {}

}  // namespace scene
