#pragma once
// Keeps the ball in sight of the follow camera without moving the camera: whatever stands between
// the camera and the ball, hangs over the ball below the camera's height, or stands so close to
// the camera that it would fill the view, fades to translucent while it does and back afterwards;
// the near plane is kept short of the ball.
// The solids are filed by place (BoxGrid) and filed again only when they move, so a frame looks
// at the few near the sight line and those still fading, not at the whole track.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/BoxGrid.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

class CameraOcclusion : public eng::Component {
public:
    eng::Handle<eng::GameObject> target;  // the ball; its own meshes never fade
    float targetRadius = 1.2f;

    static constexpr float kFadedAlpha = 0.25f;
    static constexpr float kFadeOutSeconds = 0.08f, kFadeInSeconds = 0.3f;
    // Closer to the camera than this, a solid would cover most of the view.
    static constexpr float kCameraMargin = 2.5f;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The solids gathered at start that stand in the way now, found through the index (exposed
    // for tests, which set it beside Occludes over every solid).
    std::vector<eng::MeshRenderer*> InTheWay(eng::Vec3 camera, eng::Vec3 ball);

    // Whether a solid mesh with this object's placement stands in the way (exposed for tests).
    static bool Occludes(const eng::GameObject& object, eng::MeshKind kind, eng::Vec3 camera, eng::Vec3 ball,
                         float ballRadius);

    // Whether the point lies inside such a mesh: a solid around the camera fades away entirely.
    static bool Encloses(const eng::GameObject& object, eng::MeshKind kind, eng::Vec3 point);

private:
    struct Fade {
        eng::Handle<eng::MeshRenderer> renderer;
        eng::Handle<eng::MeshFilter> filter;  // its shape, found once
        std::shared_ptr<eng::Material> original, faded;
        float alpha = 1;
    };
    void Gather();
    void Refile();
    void File(uint32_t id);
    void Near(eng::Vec3 camera, eng::Vec3 ball, std::vector<uint32_t>& out);
    bool Occluding(Fade& fade, eng::Vec3 camera, eng::Vec3 ball);
    void Step(Fade& fade, float goal, float dt);

    std::vector<Fade> solids_;
    eng::BoxGrid grid_;
    std::unordered_map<const eng::MeshRenderer*, uint32_t> ids_;
    int watch_ = -1;
    std::vector<uint32_t> near_, fading_, look_;
    std::vector<std::shared_ptr<eng::GameObject>> moved_;
    float defaultNear_ = -1;
};
