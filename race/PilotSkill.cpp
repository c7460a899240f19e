#include "race/PilotSkill.h"

#include <algorithm>

float PilotSkill::Response() const {
    constexpr float kQuickest = 8;
    return kQuickest / (1 + 2 * std::max(reactionDelay, 0.0f));
}

const std::vector<PilotSkill>& PilotSkill::Levels() {
    // A first-time player sees little past the next obstacle and reacts late; a regular one looks
    // further and steadier; the expert plans the whole screen ahead with a sure thumb.
    static const std::vector<PilotSkill> kLevels{
        {"beginner", 0.28f, 0.09f, 60, 2.0f},
        {"casual", 0.2f, 0.06f, 90, 1.5f},
        {"expert", 0.08f, 0.02f, 200, 1.0f},
    };
    return kLevels;
}

const PilotSkill* PilotSkill::Find(std::string_view name) {
    for (const PilotSkill& s : Levels())
        if (s.name == name) return &s;
    return nullptr;
}

const PilotSkill& PilotSkill::Expert() { return Levels().back(); }
