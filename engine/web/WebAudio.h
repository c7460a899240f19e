#pragma once
// Background music and the sound effects through Web Audio: the music file loops while any audio
// source with the clip "music" is playing; each effect asked for (SoundEffects) starts in the
// frame it was asked for. The music and the effects are MP3 clips of their own beside the page,
// fetched only once the first frame is on screen (Load), so the first screen waits for no sound.
// Browsers start sound only after the player touches the page, so the audio context is made (or
// resumed) on the first touch, click or key; each clip is decoded once both are there, and plays
// from then on; until then effects are not heard.
#include <string>

#include "engine/Scene.h"

namespace eng::web {

class WebAudio {
public:
    // The clip's address relative to the page ("sounds/music.mp3").
    explicit WebAudio(std::string musicUrl);
    // Fetches the music and the effects the game has named (SoundEffects::SetNames); once, after
    // the first frame.
    void Load();
    // Starts the effects asked for since the last frame; starts or stops the music to match the
    // scene's audio sources.
    void Update(Scene& scene);
    // The page went to the background or came back.
    void SetSuspended(bool suspended);

private:
    std::string url_;
    bool playing_ = false;
    float volume_ = -1;
};

}  // namespace eng::web
