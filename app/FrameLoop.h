#pragma once
// The one frame loop of every host with a screen (the desktop window, the Android app, the page):
// real time in, whole 1/60 s game frames out (an accumulator, catch-up capped), nothing made up
// for time spent paused (paused by the player alone, an interface frame instead, so the pause
// panel answers), the channel ticked, and one drawn picture per display frame at most. A
// host offers three calls; the loop decides when each runs.
#include <functional>

#include "app/GameLoop.h"
#include "engine/FrameMode.h"

namespace app {

using eng::FrameMode;

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Hands the host's waiting input to the game; false once the player closed the game.
    virtual bool PumpEvents() = 0;
    // False when nothing was drawn: the screen goes on showing the picture before.
    virtual bool Draw(FrameMode mode) = 0;
    // Shows what Draw drew.
    virtual void Present() = 0;
};

class FrameLoop {
public:
    // Paced: game frames follow real time, still frames are not drawn. EveryFrame: one game frame
    // and one drawn picture per display frame, as fast as it goes. Settled: one game frame per
    // display frame and nothing drawn but the last, as a player would see it standing.
    // Unattended: nobody at the screen closes an advert (see Session::TickChannel).
    FrameLoop(Session& session, FrameHost& host, FrameMode mode, bool unattended);

    // The scene's first game frame, so the first picture never shows a scene before it.
    void Begin();
    // Draws and shows the picture as it stands, without a game frame (the first one, at start).
    void Show();
    // One display frame, `seconds` of real time after the one before; false once the game is over
    // (that frame still drawn).
    bool Frame(double seconds);

    // Runs one game frame; Session::Step unless the host wraps it (a pilot's finger, a timing).
    std::function<void()> step;
    long displayFrames() const { return displayFrames_; }
    long drawnFrames() const { return drawnFrames_; }

    // The most real time one display frame turns into game frames: a long stall (a dragged
    // window, a slow device, a breakpoint) does not replay as a burst.
    static constexpr double kCatchUp = 0.25;

private:
    void Advance(double seconds);

    Session& session_;
    FrameHost& host_;
    FrameMode mode_;
    bool unattended_;
    double pending_ = 0;  // real seconds not yet turned into game frames
    long displayFrames_ = 0, drawnFrames_ = 0;
};

}  // namespace app
