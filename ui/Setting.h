#pragma once
// The music and vibration switches: each a button showing its on or off sprite, stored as 1 / 0
// under "Music" and "Shock". Showing reads an unset key as on, flipping reads it as off.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class Setting : public eng::Component {
public:
    eng::Handle<eng::Image> MusicImg;
    eng::Handle<eng::Image> ShockImg;
    std::array<std::string, 2> MusicSprites;  // [0] off, [1] on
    std::array<std::string, 2> ShockSprites;
    static const std::string MUSIC;
    static const std::string SHOCK;

    void OnEnable() override;

    // Bound to the two switch buttons.
    void SetMusicToggle();
    void SetShockToggle();

private:
    static void Toggle(const std::string& key, eng::Image* image, const std::array<std::string, 2>& sprites);
    static void ShowStored(const std::string& key, eng::Image* image, const std::array<std::string, 2>& sprites);
};
