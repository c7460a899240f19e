#include "app/RunFlight.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "race/Pilot.h"

namespace app {

namespace {

constexpr long kMaxRunFrames = 60 * 600;  // a run longer than ten minutes is stuck

}  // namespace

RunFlight::RunFlight(Finger finger) : finger_(std::move(finger)) {}
// Defined here because the header only declares Pilot, and unique_ptr needs the full type to
// delete it.
RunFlight::~RunFlight() = default;

void RunFlight::Send(Touch touch, eng::Vec2 at) {
    if (finger_) return finger_(touch, at);
    if (touch == Touch::Down) eng::Input::PointerDown(at);
    if (touch == Touch::Move) eng::Input::PointerMove(at);
    if (touch == Touch::Up) eng::Input::PointerUp(at);
}

bool RunFlight::operator()(eng::Scene& scene) {
    GameManager* gm = GameManager::_gameManager;
    const bool playing = gm && gm->gameState == GameState::Playing;
    if (!playing || ++frames_ > kMaxRunFrames) {
        if (!playing && frames_ == 0) eng::Log::Error("autopilot-fly: no run to fly; tap the play button first");
        if (playing) eng::Log::Error("autopilot-fly: the run has not ended after ten minutes; letting go");
        if (down_) Send(Touch::Up, centre_);
        down_ = false;
        frames_ = 0;
        pilot_.reset();
        return false;
    }
    if (!pilot_) pilot_ = std::make_unique<Pilot>(scene);

    auto* stick = scene.FindObjectOfType<eng::Joystick>();
    auto* rect = stick ? stick->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    auto* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return true;  // nothing to drag: the ball flies on its own
    if (!down_) {
        const auto c = eng::EventSystem::ScreenCenter(stick->gameObject());
        if (!c) return true;
        centre_ = *c;
        Send(Touch::Down, centre_);
        down_ = true;
        framesDown_ = 0;
        return true;
    }
    // A pause lets go of the stick; once the game goes on, the finger comes down again.
    if (++framesDown_ > 10 && !stick->dragging() && !eng::Application::isPaused()) {
        Send(Touch::Up, centre_);
        down_ = false;
        return true;
    }
    const eng::Vec2 d = pilot_->Steer();
    const float reach = stick->radius * canvas->scaleFactor();
    // Screen y runs down, the stick's y up.
    Send(Touch::Move, {centre_.x + d.x * reach, centre_.y - d.y * reach});
    return true;
}

}  // namespace app
