#pragma once
// The player's pause of a run: the in-race display's pause button or the P key stops the game
// through the application's own pause reason and shows "已暂停" with 继续; 继续, P again or the
// back key goes on. The pause takes nothing and gives nothing: no game time passes, and neither the offline
// gold nor the adverts hear of it, as they would of a trip to the background.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class PauseMenu : public eng::Component {
public:
    eng::Handle<eng::GameObject> panel;  // "已暂停" with its 继续 button

    void Update() override;
    void OnPausedFrame() override;
    // A run the system interrupts (the app or the tab put away, the phone turned) is held in the
    // player's pause: coming back shows 已暂停, and the run goes on only at 继续.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Bound to the pause button; only a run under way pauses.
    void Pause();
    // Bound to 继续.
    void Resume();
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
};
