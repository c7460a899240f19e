/*
 * Holds one process-wide flag, off at start; setting the value it already has returns early and
 * logs nothing.
 */
#include "engine/Accessibility.h"

#include "engine/Log.h"

namespace eng {

namespace {
bool gReducedMotion = false;
}

bool Accessibility::reducedMotion() { return gReducedMotion; }

void Accessibility::SetReducedMotion(bool on) {
    if (on == gReducedMotion) return;
    gReducedMotion = on;
    Log::Debug(on ? "motion: reduced (no shakes, no flashes)" : "motion: full");
}

}  // namespace eng
