/*
 * Fades the camera between the view it started with and the boost view. Each request replaces the
 * running fade and begins at the view reached so far, so a reversal does not jump.
 */
#include "race/BaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

void BaseCamera::Start() {
    if (auto* cam = gameObject().GetComponent<eng::Camera>()) {
        m_Camera = cam->handle<eng::Camera>();
        m_DefaultFOV = cam->fieldOfView;
    }
}

void BaseCamera::SetBoostView(bool _Mode) {
    auto* cam = m_Camera.get();
    if (!cam) return;
    if (m_RunningBoostRoutine) StopCoroutine(m_RunningBoostRoutine);
    m_RunningBoostRoutine = StartCoroutine(CR_SetBoostView(cam->fieldOfView, _Mode ? m_FOVOnBoost : m_DefaultFOV));
}

// Scales the full time by the share of the span still to cover: with views of 60 and 80 and a full
// time of 1, going back from 65 takes 5 / 20 = 0.25 seconds.
float BaseCamera::Duration(float from, float to) {
    const float span = std::fabs(m_FOVOnBoost - m_DefaultFOV);
    if (span > 1e-6f) return std::fabs(to - from) / span * m_BoostFovTransitionDuration;
    // Equal views leave nothing to be proportional to: take the full time, or none if already there.
    if (!warnedEqualViews_) {
        warnedEqualViews_ = true;
        eng::Log::Error("camera " + name() + ": boost view equals the default view");
    }
    return from == to ? 0 : m_BoostFovTransitionDuration;
}

eng::Routine BaseCamera::CR_SetBoostView(float _FromFOV, float _ToFOV) {
    float t = 0;
    const float duration = Duration(_FromFOV, _ToFOV);
    // A zero duration skips the loop, which also keeps the division below away from zero. Capping
    // t makes the last step land on the target.
    while (t < duration) {
        t = std::min(t + eng::Time::deltaTime(), duration);
        if (auto* cam = m_Camera.get())
            cam->fieldOfView = _FromFOV + (_ToFOV - _FromFOV) * std::clamp(t / duration, 0.0f, 1.0f);
        co_await eng::NextFrame{};
    }
}
