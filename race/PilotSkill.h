#pragma once
// How well the scripted pilot flies: how late its thumb follows what it sees, how much the thumb
// wobbles, how far ahead it looks and how much room it leaves. The named levels are the players the
// difficulty report measures each tier with.
#include <string>
#include <string_view>
#include <vector>

struct PilotSkill {
    std::string name;
    float reactionDelay = 0;  // seconds from seeing to the stick moving
    float steeringNoise = 0;  // wobble of the deflection, its standard deviation
    float lookAhead = 200;    // world units ahead where obstacles, rings and zones are seen
    float clearance = 1;      // world units it keeps between the ball and an obstacle

    // Per second: how briskly an offset from the aim is closed; a late thumb is a gentler one.
    float Response() const;

    // beginner, casual, expert, in that order.
    static const std::vector<PilotSkill>& Levels();
    // The named level, or null.
    static const PilotSkill* Find(std::string_view name);
    // The expert: the pilot of --autoplay and of the tests that only need a run flown well.
    static const PilotSkill& Expert();
};
