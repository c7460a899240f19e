#include "engine/web/WebVibration.h"

#include <emscripten.h>

namespace {

constexpr int kPulseMs = 60;

// The browser may refuse (no tap yet on the page, vibration off in its settings): it says so
// by returning false, which changes nothing for the game.
EM_JS(void, skimball_vibrate, (int ms), {
    if (!navigator.vibrate) return;
    try {
        navigator.vibrate(ms);
    } catch (e) {}
});

}  // namespace

namespace eng::web {

void WebVibration::Pulse() { skimball_vibrate(kPulseMs); }

}  // namespace eng::web
