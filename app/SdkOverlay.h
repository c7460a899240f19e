#pragma once
// What the simulated channel shows, as the host's overlay: the consent step with its two answers
// and the notice after a refusal, the banner strip, the interstitial with its close button, the
// rewarded video with its countdown and skip button.
#include "engine/gl/HostOverlay.h"

class SimulatedChannel;

namespace app {

eng::gl::HostOverlay OverlayFor(SimulatedChannel* channel);

}  // namespace app
