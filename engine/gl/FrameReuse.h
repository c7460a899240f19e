#pragma once
#include <cstdint>

namespace eng::gl {

// How a host's frames are drawn. Paced: a window or a page, where a frame that would show what the
// screen shows is not drawn. EveryFrame: every frame drawn (measuring). Settled: drawn until it
// stands as a still screen shows it (a screenshot).
enum class FrameMode : uint8_t { Paced, EveryFrame, Settled };

}  // namespace eng::gl
