#pragma once
// The built-in player for --autoplay: confirms the login panel, taps the play button, flies by
// dragging the joystick with the race's Pilot, and taps the collect button when a run ends. All
// of it through pointer events, as a player's fingers would be.
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Scene.h"

class Pilot;

namespace app {

class AutoPilot {
public:
    explicit AutoPilot(int runs);
    ~AutoPilot();

    // Call before each scene tick.
    void BeforeFrame(eng::Scene& scene);
    bool finished() const { return finished_; }
    // The closing line; false when the pilot gave up.
    bool Summarize() const;

private:
    struct Run {
        bool win = false;
        float affixed = 0, free = 0;
        int rings = 0, gold = 0, goldBeforePlace = 0;
    };
    void Tap(eng::GameObject& object);
    void Fly(eng::Scene& scene);
    void EndFlight();
    void GiveUp(const std::string& why);
    void Report(const Run& run, int total);

    int runs_;
    int done_ = 0, wins_ = 0;
    long goldEarned_ = 0;
    int goldTotal_ = 0;
    bool finished_ = false, gaveUp_ = false;
    std::optional<eng::Vec2> release_;
    std::optional<Run> settling_;  // ended, waiting for the collect to reload the scene
    int loadsAtEnd_ = 0;
    bool flying_ = false;
    eng::Vec2 stickCentre_{};
    int lastGold_ = 0;
    long idleFrames_ = 0, runFrames_ = 0;
    int collectShownFrames_ = 0;  // a player reads the panel before pressing collect
    int sceneLoads_ = -1;
    std::unique_ptr<Pilot> pilot_;
};

}  // namespace app
