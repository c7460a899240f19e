#include "game/GameFlow.h"

#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

const char* PhaseName(GameState phase) {
    switch (phase) {
        case GameState::Menu:
            return "Menu";
        case GameState::Playing:
            return "Playing";
        case GameState::gameOver:
            return "gameOver";
        case GameState::none:
            return "none";
    }
    return "?";
}

const char* MoveName(GameFlow::Move move) {
    switch (move) {
        case GameFlow::Move::Play:
            return "play";
        case GameFlow::Move::Win:
            return "win";
        case GameFlow::Move::Lose:
            return "lose";
        case GameFlow::Move::Collect:
            return "collect";
    }
    return "?";
}

bool GameFlow::Take(Move move, Cause cause, GameState to, std::initializer_list<GameState> from) {
    bool allowed = false;
    for (GameState f : from) allowed = allowed || f == phase_;
    if (!allowed || collected_) {
        eng::Log::Debug(std::string("flow: ") + MoveName(move) + " refused in " + PhaseName(phase_) +
                        (collected_ ? " (collected)" : ""));
        return false;
    }
    const Change change{move, cause, phase_, to};
    // A listener may ask for another move; it sees the phase it is told of.
    const std::vector<Listener> leave = leave_, enter = enter_;
    for (const Listener& l : leave) l(change);
    phase_ = to;
    if (move == Move::Collect) collected_ = true;
    // Contacts are reported before the frame's updates, so a crash settles in this frame's; a
    // fall is found in the ball's update and settles in the next frame's.
    if (to == GameState::gameOver) settleAt_ = eng::Time::frameCount() + (cause == Cause::Fall ? 1 : 0);
    for (const Listener& l : enter) l(change);
    return true;
}

bool GameFlow::Play() { return Take(Move::Play, Cause::Player, GameState::Playing, {GameState::Menu}); }

// A run is live in the menu too: the ball may fall there before the play button.
bool GameFlow::Finish() {
    return Take(Move::Win, Cause::Finish, GameState::none, {GameState::Playing, GameState::Menu});
}

bool GameFlow::Crash() {
    return Take(Move::Lose, Cause::Obstacle, GameState::gameOver, {GameState::Playing, GameState::Menu});
}

bool GameFlow::Fall() {
    return Take(Move::Lose, Cause::Fall, GameState::gameOver, {GameState::Playing, GameState::Menu});
}

bool GameFlow::Collect(bool video) {
    // The phase stays: the reload brings a new controller in the menu.
    return Take(Move::Collect, video ? Cause::VideoCollect : Cause::Collect, phase_,
                {GameState::gameOver, GameState::none});
}

void GameFlow::BeginFrame() {
    begun_ = true;
    if (phase_ == GameState::gameOver && eng::Time::frameCount() >= settleAt_) phase_ = GameState::none;
}

void GameFlow::SetForTests(GameState phase) {
    phase_ = phase;
    collected_ = false;
    settleAt_ = eng::Time::frameCount() + 1;
}
