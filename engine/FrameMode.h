#pragma once
// How a host's frames are drawn, chosen by the frame loop and carried out by the drawing. Paced: a
// window or a page, where a frame that would show what the screen shows is not drawn. EveryFrame:
// every frame drawn (measuring). Settled: drawn until it stands as a still screen shows it (a
// screenshot, the frames made ready before the first).
#include <cstdint>

namespace eng {

enum class FrameMode : uint8_t { Paced, EveryFrame, Settled };

}  // namespace eng
