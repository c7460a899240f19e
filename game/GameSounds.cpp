/*
 * Keeps one table of effect names indexed by GameSound, registers it with the engine, and plays by
 * name while the preference allows it.
 */
#include "game/GameSounds.h"

#include <iterator>

#include "engine/PrefsStore.h"
#include "engine/SoundEffects.h"

namespace {
// In the order of GameSound.
constexpr const char* kNames[] = {"sfx_ring", "sfx_ring_miss", "sfx_gold",     "sfx_crash",   "sfx_fall",
                                  "sfx_win",  "sfx_loss",      "sfx_purchase", "sfx_refused", "sfx_button"};
}  // namespace

const char* GameSounds::Name(GameSound sound) {
    const auto i = static_cast<size_t>(sound);
    // A value outside the table gets the last name, sfx_button, so the array is never read past
    // its end.
    return i < std::size(kNames) ? kNames[i] : kNames[std::size(kNames) - 1];
}

void GameSounds::Install() { eng::SoundEffects::SetNames({std::begin(kNames), std::end(kNames)}); }

void GameSounds::Play(GameSound sound) {
    // 音效 alone decides; unset is on.
    if (eng::PlayerPrefs::GetInt("Sound", 1) != 1) return;
    eng::SoundEffects::Play(Name(sound));
}
