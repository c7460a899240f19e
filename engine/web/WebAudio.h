#pragma once
// Background music through Web Audio: the music file loops while any audio source with the clip
// "music" is playing. The clip is an MP3 of its own beside the page, fetched only once the first
// frame is on screen (Load), so the first screen waits for no sound. Browsers start sound only
// after the player touches the page, so the audio context is made (or resumed) on the first
// touch, click or key; the clip is decoded once both are there, and plays from then on.
#include <string>

#include "engine/Scene.h"

namespace eng::web {

class WebAudio {
public:
    // The clip's address relative to the page ("sounds/music.mp3").
    explicit WebAudio(std::string musicUrl);
    // Fetches the clip; once, after the first frame.
    void Load();
    // Starts or stops the music to match the scene's audio sources.
    void Update(Scene& scene);
    // The page went to the background or came back.
    void SetSuspended(bool suspended);

private:
    std::string url_;
    bool playing_ = false;
    float volume_ = -1;
};

}  // namespace eng::web
