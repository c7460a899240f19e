#pragma once
// Background music through Web Audio: the music file loops while any audio source with the clip
// "music" is playing. Browsers start sound only after the player touches the page, so the audio
// context is made (or resumed) on the first touch, click or key; until then the music waits.
#include <string>

#include "engine/Scene.h"

namespace eng::web {

class WebAudio {
public:
    explicit WebAudio(std::string musicFile);
    // Starts or stops the music to match the scene's audio sources.
    void Update(Scene& scene);
    // The page went to the background or came back.
    void SetSuspended(bool suspended);

private:
    std::string file_;
    bool playing_ = false;
    float volume_ = -1;
};

}  // namespace eng::web
