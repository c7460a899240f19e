/*
 * Keeps the device state the game changes and does the arithmetic needed to show it. Vibration
 * goes through a counter and an optional host held in one process-wide slot. The flash filter
 * records only when it started, and its strength is worked out from an age on request. Projection
 * to the screen uses the camera's transform, its field of view and the screen size.
 */
#include "engine/Rendering.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Accessibility.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {
int gVibrations = 0;
std::unique_ptr<VibrationHost>& VibrationHostSlot() {
    static std::unique_ptr<VibrationHost> host;
    return host;
}
}  // namespace

void Handheld::Vibrate() {
    ++gVibrations;
    if (auto& host = VibrationHostSlot()) host->Pulse();
}
int Handheld::vibrationCount() { return gVibrations; }
void Handheld::Install(std::unique_ptr<VibrationHost> host) { VibrationHostSlot() = std::move(host); }
void Handheld::ResetForTests() {
    gVibrations = 0;
    VibrationHostSlot().reset();
}

Camera* Camera::main() { return Scene::Current().FindObjectOfType<Camera>(); }

void FlashFilter::OnEnable() {
    const double now = Time::time();
    // started_ lets the very first flash through: with enabledAt_ still 0, a switch-on at 0.1 s
    // would otherwise count as too soon.
    if (started_ && now - enabledAt_ < 1.0 / Accessibility::kMaxFlashesPerSecond) return;
    started_ = true;
    enabledAt_ = now;
}

float FlashFilter::Strength(double age, bool reducedMotion) {
    // Written as a negation so that a NaN age gives 0 as well.
    if (!(age >= 0)) return 0;
    if (reducedMotion) return kSteadyTint;
    if (age >= kGlowSeconds) return 0;
    // The fade is squared: at 0.25 s it is 0.5, so the strength is 0.25.
    const float fade = 1 - static_cast<float>(age) / kGlowSeconds;
    return fade * fade;
}

std::optional<Vec3> Camera::WorldToScreenPoint(Vec3 world) const {
    const Quat inv = transform().rotation().Inverse();
    const Vec3 v = inv * (world - transform().position());  // camera space, looking along +z
    if (v.z <= 1e-4f) return std::nullopt;
    const float h = static_cast<float>(Screen::height()), w = static_cast<float>(Screen::width());
    // Dividing by 360 halves the angle while turning it into radians: 60 degrees gives 1 / tan(30
    // degrees), about 1.73.
    const float f = 1.0f / std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float ndcX = (v.x * f / (w / h)) / v.z, ndcY = (v.y * f) / v.z;
    return Vec3{(ndcX + 1) * 0.5f * w, (1 - ndcY) * 0.5f * h, v.z};
}

std::string MeshFilter::meshName() const {
    switch (kind) {
        case MeshKind::Sphere:
            return "Sphere";
        case MeshKind::Box:
            return "Cube";
        case MeshKind::Ring:
            return "Ring";
        case MeshKind::Plane:
            return "Plane";
        case MeshKind::Quad:
            return "Quad";
    }
    return "Mesh";
}

}  // namespace eng
