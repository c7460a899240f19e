#pragma once
// The music, vibration and sound-effect switches: each a button showing its on or off sprite,
// stored as 1 / 0 under "Music", "Shock" and "Sound". Showing reads an unset key as on; flipping
// reads an unset "Music" or "Shock" as off (so their first tap stores on), an unset "Sound" as on
// (its first tap turns the effects off: the switch always shows what it stores).
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class Setting : public eng::Component {
public:
    eng::Handle<eng::Image> MusicImg;
    eng::Handle<eng::Image> ShockImg;
    eng::Handle<eng::Image> SoundImg;
    std::array<std::string, 2> MusicSprites;  // [0] off, [1] on
    std::array<std::string, 2> ShockSprites;
    std::array<std::string, 2> SoundSprites;
    static const std::string MUSIC;
    static const std::string SHOCK;
    static const std::string SOUND;

    void OnEnable() override;

    // Bound to the three switch buttons.
    void SetMusicToggle();
    void SetShockToggle();
    void SetSoundToggle();

private:
    static void Toggle(const std::string& key, int unset, eng::Image* image, const std::array<std::string, 2>& sprites);
    static void ShowStored(const std::string& key, eng::Image* image, const std::array<std::string, 2>& sprites);
};
