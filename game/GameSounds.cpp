#include "game/GameSounds.h"

#include "engine/PrefsStore.h"
#include "engine/SoundEffects.h"

const char* GameSounds::Name(GameSound sound) {
    switch (sound) {
        case GameSound::Ring: return "sfx_ring";
        case GameSound::GoldZone: return "sfx_gold";
        case GameSound::Crash: return "sfx_crash";
        case GameSound::Fall: return "sfx_fall";
        case GameSound::Win: return "sfx_win";
        case GameSound::Loss: return "sfx_loss";
        case GameSound::Purchase: return "sfx_purchase";
        case GameSound::Refused: return "sfx_refused";
        case GameSound::Button: return "sfx_button";
    }
    return "sfx_button";
}

void GameSounds::Play(GameSound sound) {
    // The one sound switch of the settings, default on as the play button reads it.
    if (eng::PlayerPrefs::GetInt("Music", 1) != 1) return;
    eng::SoundEffects::Play(Name(sound));
}
