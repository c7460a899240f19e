#pragma once
// The win panel's line on this run against the player's best on the tier just flown (its track is
// what a player knows as the level), kept in the preference store under kKeyPrefix + tier number.
// It reads the run's gold as the panel opens, before the place multiplies it.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class RunBest : public eng::Component {
public:
    static constexpr const char* kKeyPrefix = "tier_best_";
    eng::Handle<eng::Label> label;

    void OnEnable() override;
    // "新纪录！本关最佳 640" or "本次 571　本关最佳 640".
    static std::string Line(int run, int best);
};
