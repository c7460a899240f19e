#include "game/GameSounds.h"

#include <iterator>

#include "engine/PrefsStore.h"
#include "engine/SoundEffects.h"

namespace {
// In the order of GameSound.
constexpr const char* kNames[] = {"sfx_ring", "sfx_gold",     "sfx_crash",   "sfx_fall",  "sfx_win",
                                  "sfx_loss", "sfx_purchase", "sfx_refused", "sfx_button"};
}  // namespace

const char* GameSounds::Name(GameSound sound) {
    const auto i = static_cast<size_t>(sound);
    return i < std::size(kNames) ? kNames[i] : kNames[std::size(kNames) - 1];
}

void GameSounds::Install() { eng::SoundEffects::SetNames({std::begin(kNames), std::end(kNames)}); }

void GameSounds::Play(GameSound sound) {
    // The one sound switch of the settings, default on as the play button reads it.
    if (eng::PlayerPrefs::GetInt("Music", 1) != 1) return;
    eng::SoundEffects::Play(Name(sound));
}
