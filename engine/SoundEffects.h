#pragma once
// Short sound effects asked for by name ("sfx_ring" plays sounds/sfx_ring.wav), played by the
// host over the music: the host takes the frame's requests once per display frame and starts
// each at once, at most kVoices sounding together. Headless, requests are only counted.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SoundEffects {
public:
    static constexpr int kVoices = 4;  // effects sounding at once; more in one frame are dropped
    // The effects there are, set by the game before the host opens its sound; the host loads
    // them then, decoding each once. A name not set is refused with a log line.
    static void SetNames(std::vector<std::string> names);
    static const std::vector<std::string>& Names();

    static void Play(std::string_view name);
    // The requests since the last call, oldest first; the host's one reader.
    static std::vector<std::string> TakeRequests();

    static int playCount(std::string_view name);
    static int totalCount();
    static void ResetForTests();
};

}  // namespace eng
