#pragma once
// Background music and the sound effects through SDL_mixer: the music file loops while any audio
// source with the clip "music" is playing; each effect asked for (SoundEffects) starts on one of
// a few channels of its own, mixed over the music and a little below it, from a WAV beside the
// music decoded once when the device opens. Without an audio device the game carries on silently.
// The device is opened while loading when the scene has music, else when music or an effect is
// first wanted, so a launch without sound (a screenshot) neither waits for it nor for its shutdown.
#include <filesystem>
#include <map>
#include <string>

#include "engine/Scene.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace eng::sdl {

class AudioPlayer {
public:
    explicit AudioPlayer(const std::filesystem::path& musicFile);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Starts or stops the music to match the scene's audio sources.
    void Update(Scene& scene);
    // Opens the device now, while loading, if the scene holds the music at all (playing or not),
    // so that starting it later costs a frame nothing.
    void Prepare(Scene& scene);
    bool playing() const { return playing_; }
    // Effects started so far; tests read it.
    int effectsStarted() const { return effectsStarted_; }
    size_t effectsLoaded() const { return effects_.size(); }

private:
    void Open();
    void PlayEffects();

    std::filesystem::path file_;
    bool tried_ = false;
    bool open_ = false;
    bool playing_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*, std::less<>> effects_;
    int effectsStarted_ = 0;
};

}  // namespace eng::sdl
