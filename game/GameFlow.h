#pragma once
// The run's phase and the one door it changes through. Play takes the menu to a run; the finish
// wins it, an obstacle or a fall loses it; a collect ends the settled run with the reload. Each
// transition is taken once and only from the phases it leaves; any other ask is refused with a
// debug line and changes nothing. Listeners follow every change (leave, then the new phase, then
// enter): the settlement, the displays and the advert calls hang there instead of being called by
// whoever caused the change.
//
// A loss shows as gameOver until the start of the next frame, then as none: BeginFrame, called
// first thing in the controller's frame step, settles it there.
#include <functional>
#include <initializer_list>
#include <vector>

#include "game/MenuQueue.h"

enum class GameState { Menu = 0, Playing = 1, gameOver = 2, none = 3 };

class GameFlow {
public:
    enum class Move { Play, Win, Lose, Collect };
    // What made the move: the ball's reports, and how the run was collected.
    enum class Cause { Player, Finish, Obstacle, Fall, Collect, VideoCollect };
    struct Change {
        Move move;
        Cause cause;
        GameState from, to;
    };
    using Listener = std::function<void(const Change&)>;

    // What shows over the menu, one at a time.
    MenuQueue panels;

    const GameState& phase() const { return phase_; }
    // True from the collect on: the scene is about to be loaded again.
    bool collected() const { return collected_; }
    // The run is over and not collected yet.
    bool CanCollect() const { return !collected_ && (phase_ == GameState::gameOver || phase_ == GameState::none); }

    // The play button: menu -> playing.
    bool Play();
    // The ball's reports. A run not yet over ends; a second end of the same run is ignored.
    bool Finish();
    bool Crash();
    bool Fall();
    // The settled run is paid and the scene reloads; once per run. `video`: the doubled collect.
    bool Collect(bool video);
    // At the start of each frame: a loss from an earlier frame settles into none.
    void BeginFrame();
    // The scene's first frame has begun: panels may show as they are offered.
    bool begun() const { return begun_; }

    // Before the phase changes / after it changed. Listeners are called in the order added.
    void OnLeave(Listener listener) { leave_.push_back(std::move(listener)); }
    void OnEnter(Listener listener) { enter_.push_back(std::move(listener)); }

    // Puts the phase where a test starts from, with no listener called.
    void SetForTests(GameState phase);

private:
    bool Take(Move move, Cause cause, GameState to, std::initializer_list<GameState> from);

    GameState phase_ = GameState::Menu;
    bool collected_ = false;
    bool begun_ = false;
    long settleAt_ = -1;  // the frame whose BeginFrame turns gameOver into none
    std::vector<Listener> leave_, enter_;
};

// The name of a phase and of a move, for the log.
const char* PhaseName(GameState phase);
const char* MoveName(GameFlow::Move move);
