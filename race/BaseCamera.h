#pragma once
// Animates the camera's field of view between its own view and a wider boost view; a change
// started part of the way takes that part of the full time.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"

class BaseCamera : public eng::Component {
public:
    float m_FOVOnBoost = 80;
    float m_BoostFovTransitionDuration = 1;
    float m_DefaultFOV = 60;
    eng::Handle<eng::Camera> m_Camera;
    eng::RoutineId m_RunningBoostRoutine = 0;

    eng::Camera* CameraComponent() const { return m_Camera.get(); }

    void Start() override;
    void SetBoostView(bool _Mode);
    eng::Routine CR_SetBoostView(float _FromFOV, float _ToFOV);

private:
    float Duration(float from, float to);
    bool warnedEqualViews_ = false;
};
