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
class GameManager;

namespace app {

class AutoPilot {
public:
    struct Options {
        bool shop = false;          // upgrade, buy and wear skins in the menu before each run
        bool preferDouble = false;  // press the double collect first
        int rssEvery = 0;           // print resident memory every this many runs
        // Buy the cheapest useful item first, as long as gold lasts, wear the best skin, and stop
        // once every module is at the top and every skin is bought.
        bool economy = false;
    };
    explicit AutoPilot(int runs) : AutoPilot(runs, Options{}) {}
    AutoPilot(int runs, Options options);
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
        int rings = 0, ringPointsLow = 0, ringPointsHigh = 0, gold = 0, goldBeforePlace = 0;
        int coinBeforeCollect = 0;
        bool doubled = false;     // the double collect was pressed
        bool doubleIdle = false;  // ...and nothing came of it, so the single one was
    };
    void Tap(eng::GameObject& object);
    void Fly(eng::Scene& scene);
    // One purchase or skin change per call; false once nothing is left to do in this menu visit.
    bool Shop(GameManager& gm);
    bool ShopCheapest(GameManager& gm);
    bool AllBought() const;
    void Settle(GameManager& gm, eng::Scene& scene);
    void EndFlight();
    void GiveUp(const std::string& why);
    void Report(const Run& run, int total);

    int runs_;
    Options options_;
    int shopStep_ = 0;           // how far this menu visit's shopping got
    int doubleWaitFrames_ = -1;  // frames since the double collect was pressed; -1: not pressed
    int done_ = 0, wins_ = 0;
    long goldEarned_ = 0;
    int goldTotal_ = 0;
    bool finished_ = false, gaveUp_ = false;
    std::optional<eng::Vec2> release_;
    std::optional<Run> settling_;  // ended, waiting for the collect to reload the scene
    int loadsAtEnd_ = 0;
    bool flying_ = false;
    int framesDown_ = 0;  // since the finger came down on the stick
    eng::Vec2 stickCentre_{};
    int lastGold_ = 0;
    long idleFrames_ = 0, runFrames_ = 0;
    int collectShownFrames_ = 0;  // a player reads the panel before pressing collect
    int sceneLoads_ = -1;
    int allBoughtAt_ = -1;  // runs done when the last item was bought
    std::unique_ptr<Pilot> pilot_;
};

}  // namespace app
