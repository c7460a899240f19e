#pragma once
// Puts the baked lighting back on a piece of scenery's renderers when the piece is placed; the
// records are matched to the renderers by position in the hierarchy.
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

struct RendererInfo {
    eng::Handle<eng::Renderer> renderer;  // what it was baked for; not consulted
    int lightmapIndex = -1;
    eng::Vec4 lightmapOffsetScale{1, 1, 0, 0};
};

class SceneryLightmapData : public eng::Component {
public:
    std::vector<RendererInfo> rendererList;

    void Start() override;
};
