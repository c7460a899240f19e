#pragma once
// The race's follow camera: after each frame's updates it closes in on a fixed offset from the ball
// at a rate the ring boosts loosen, and it shows the white flash when asked.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"

class CameraController : public eng::Component {
public:
    static CameraController* instance;

    eng::Handle<eng::GameObject> target;
    float Damping = 15;  // follow rate per second
    eng::Vec3 offset{};
    eng::Handle<eng::FlashFilter> flashWhiteEffect;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Flash on now, off three seconds later; a second call does not extend the first.
    void OpenEffect();
    void CloseEffect();

private:
    eng::Routine CloseLater();
};
