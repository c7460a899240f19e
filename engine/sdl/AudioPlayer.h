#pragma once
// Background music through SDL_mixer: the music file loops while any audio source with the clip
// "music" is playing. Without an audio device the game carries on silently. The device is opened
// while loading when the scene has music, else when music is first wanted, so a launch without
// music (a screenshot) neither waits for it nor for its shutdown.
#include <filesystem>

#include "engine/Scene.h"

typedef struct _Mix_Music Mix_Music;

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

private:
    void Open();

    std::filesystem::path file_;
    bool tried_ = false;
    bool open_ = false;
    bool playing_ = false;
    Mix_Music* music_ = nullptr;
};

}  // namespace eng::sdl
