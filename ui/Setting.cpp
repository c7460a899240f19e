/*
 * Shows and flips three stored switches. OnEnable reads each key and picks its sprite; a tap goes
 * through Toggle, which works out the opposite value, shows it and stores it. The value is also
 * the sprite's index, so it has to be 0 or 1.
 */
#include "ui/Setting.h"

#include "engine/Log.h"
#include "engine/PrefsStore.h"

const std::string Setting::MUSIC = "Music";
const std::string Setting::SHOCK = "Shock";
const std::string Setting::SOUND = "Sound";

void Setting::OnEnable() {
    ShowStored(MUSIC, MusicImg.get(), MusicSprites);
    ShowStored(SHOCK, ShockImg.get(), ShockSprites);
    ShowStored(SOUND, SoundImg.get(), SoundSprites);
}

void Setting::SetMusicToggle() { Toggle(MUSIC, 0, MusicImg.get(), MusicSprites); }
void Setting::SetShockToggle() { Toggle(SHOCK, 0, ShockImg.get(), ShockSprites); }
void Setting::SetSoundToggle() { Toggle(SOUND, 1, SoundImg.get(), SoundSprites); }

void Setting::ShowStored(const std::string& key, eng::Image* image, const std::array<std::string, 2>& sprites) {
    int value = eng::PlayerPrefs::GetInt(key, 1);
    // A stored 5 would index past the two sprites. Only the display falls back to on; the store
    // keeps its value.
    if (value != 0 && value != 1) {
        eng::Log::Error("stored " + key + " is " + std::to_string(value) + ", not 0 or 1; shown as on");
        value = 1;
    }
    if (image) image->sprite = sprites[static_cast<size_t>(value)];
}

void Setting::Toggle(const std::string& key, int unset, eng::Image* image, const std::array<std::string, 2>& sprites) {
    // Anything other than 1 flips to 1, so next is a valid index whatever was stored.
    const int next = eng::PlayerPrefs::GetInt(key, unset) == 1 ? 0 : 1;
    if (image) image->sprite = sprites[static_cast<size_t>(next)];
    eng::PlayerPrefs::SetInt(key, next);
}
