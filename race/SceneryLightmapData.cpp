/*
 * Copies stored light-map indices and scale-offsets onto the child renderers once at start, and
 * leaves them alone when there are no records.
 */
#include "race/SceneryLightmapData.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"

void SceneryLightmapData::Start() {
    if (rendererList.empty()) {
        eng::Log::Debug(gameObject().name() + " 的 光照信息为空");
        return;
    }
    eng::Log::Debug("加载光照信息");
    const auto renderers = gameObject().GetComponentsInChildren<eng::Renderer>(true);
    if (renderers.size() > rendererList.size())
        eng::Log::Error(gameObject().name() + ": " + std::to_string(renderers.size()) + " renderers but only " +
                        std::to_string(rendererList.size()) + " light-map records; the rest keep their lighting");
    // Stops at the shorter list: 5 renderers with 3 records change only renderers 0 to 2, and
    // surplus records are ignored without a message.
    for (size_t j = 0; j < renderers.size() && j < rendererList.size(); ++j) {
        eng::Renderer& r = *renderers[j];
        r.lightmapIndex = rendererList[j].lightmapIndex;
        r.lightmapScaleOffset = rendererList[j].lightmapOffsetScale;
        if (r.material) r.material->shader = "Standard";
    }
}
