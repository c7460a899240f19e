#include "app/FrameLoop.h"

#include <algorithm>

#include "engine/Time.h"
#include "sdk/SimulatedChannel.h"

namespace app {

namespace {
// A game frame in real seconds, in double: the float step would make a 30 Hz display's frame just
// short of two game frames.
constexpr double kGameFrame = 1.0 / 60;
}  // namespace

FrameLoop::FrameLoop(Session& session, FrameHost& host, FrameMode mode, bool unattended)
    : step([&session] { session.Step(); }), session_(session), host_(host), mode_(mode), unattended_(unattended) {}

void FrameLoop::Begin() {
    if (mode_ != FrameMode::Paced) ++session_.passes;
    step();
    if (session_.channel) session_.channel->Tick(eng::Time::kFrame);
}

void FrameLoop::Advance(double seconds) {
    if (mode_ != FrameMode::Paced) {
        // Game time, so a run repeats exactly whatever the display does.
        ++session_.passes;
        if (!session_.Paused())
            step();
        else
            session_.Idle();
        session_.TickChannel(eng::Time::kFrame, unattended_);
        return;
    }
    pending_ = session_.Paused() ? 0 : std::min(pending_ + std::max(seconds, 0.0), kCatchUp);
    if (session_.Paused()) session_.Idle();
    while (pending_ >= kGameFrame && !session_.Done(true) && !session_.Paused()) {
        step();
        pending_ -= kGameFrame;
    }
    session_.TickChannel(static_cast<float>(std::max(seconds, 0.0)), unattended_);
}

void FrameLoop::Show() {
    if (host_.Draw(mode_)) {
        host_.Present();
        ++drawnFrames_;
    }
}

bool FrameLoop::Frame(double seconds) {
    ++displayFrames_;
    if (!host_.PumpEvents()) return false;
    Advance(seconds);
    const bool done = session_.Done(true);
    // Nobody looks at a settling run before its last frame, and drawing the race on a software
    // driver costs far more than playing it.
    if (mode_ != FrameMode::Settled || done) Show();
    return !done;
}

}  // namespace app
