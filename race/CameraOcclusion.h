#pragma once
// Keeps the ball in sight of the follow camera without moving the camera: whatever stands between
// the camera and the ball, or so close to the camera that it would fill the view, fades to
// translucent while it does and back afterwards; the near plane is kept short of the ball.
#include <memory>
#include <vector>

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

    // Whether a solid mesh with this object's placement stands in the way (exposed for tests).
    static bool Occludes(const eng::GameObject& object, eng::MeshKind kind, eng::Vec3 camera, eng::Vec3 ball,
                         float ballRadius);

private:
    struct Fade {
        eng::Handle<eng::MeshRenderer> renderer;
        eng::Handle<eng::MeshFilter> filter;  // its shape, found once
        std::shared_ptr<eng::Material> original, faded;
        float alpha = 1;
    };
    void Gather();
    void Step(Fade& fade, bool occluding, float dt);

    std::vector<Fade> solids_;
    float defaultNear_ = -1;
};
