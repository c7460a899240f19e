#include "engine/sdl/AudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/SoundEffects.h"

namespace eng::sdl {

namespace {
// Effects sit under the music: their files peak a little lower too.
constexpr int kEffectVolume = MIX_MAX_VOLUME * 3 / 4;
}  // namespace

AudioPlayer::AudioPlayer(const std::filesystem::path& musicFile) : file_(musicFile) {}

void AudioPlayer::Open() {
    tried_ = true;
    // 1024 frames: about 23 ms of latency, and as long to wait when the device closes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Debug(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return;
    }
    open_ = true;
    music_ = Mix_LoadMUS(file_.c_str());
    if (!music_) Log::Error("audio: cannot load " + file_.string() + ": " + Mix_GetError());
    Mix_AllocateChannels(SoundEffects::kVoices);
    for (const std::string& name : SoundEffects::Names()) {
        const std::filesystem::path wav = file_.parent_path() / (name + ".wav");
        Mix_Chunk* chunk = Mix_LoadWAV(wav.c_str());
        if (!chunk) {
            Log::Error("audio: cannot load " + wav.string() + ": " + Mix_GetError());
            continue;
        }
        Mix_VolumeChunk(chunk, kEffectVolume);
        effects_.emplace(name, chunk);
    }
}

void AudioPlayer::PlayEffects() {
    const std::vector<std::string> asked = SoundEffects::TakeRequests();
    if (asked.empty()) return;
    if (!tried_) Open();
    for (const std::string& name : asked) {
        const auto it = effects_.find(name);
        if (it == effects_.end()) continue;
        // All channels busy: the oldest effect gives way, so the newest event is heard.
        if (Mix_PlayChannel(-1, it->second, 0) < 0) {
            Mix_HaltChannel(Mix_GroupOldest(-1));
            if (Mix_PlayChannel(-1, it->second, 0) < 0) continue;
        }
        ++effectsStarted_;
    }
}

AudioPlayer::~AudioPlayer() {
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioPlayer::Prepare(Scene& scene) {
    if (tried_) return;
    for (auto& root : scene.roots())
        for (auto* source : root->GetComponentsInChildren<AudioSource>(true))
            if (source->clip == "music") {
                Open();
                return;
            }
}

void AudioPlayer::Update(Scene& scene) {
    PlayEffects();
    if (tried_ && !music_) return;
    float volume = -1;
    for (auto& root : scene.roots())
        for (auto* source : root->GetComponentsInChildren<AudioSource>(false))
            if (source->clip == "music" && source->enabled() && source->isPlaying())
                volume = std::max(volume, source->volume);
    const bool want = volume >= 0;
    if (want && !tried_) Open();
    if (!music_) return;
    // The music waits while the app is away (under an advert, minimised), as on a phone; the
    // player's own pause keeps it going, as the browser does.
    if (const bool hold = Application::isPaused() && !Application::pausedByPlayerOnly();
        hold != (Mix_PausedMusic() != 0)) {
        if (hold)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }
    if (want) Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (want == playing_) return;
    if (want) {
        if (Mix_PlayMusic(music_, -1) != 0) Log::Error(std::string("audio: cannot play music: ") + Mix_GetError());
    } else {
        Mix_HaltMusic();
    }
    playing_ = want;
}

}  // namespace eng::sdl
