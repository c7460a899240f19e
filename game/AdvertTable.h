#pragma once
// Every banner, interstitial and rewarded video the game asks for, in one table by the moment
// that asks. The SDK manager keeps its own pacing on top (the one-second delay of a menu
// interstitial, the offer on a return to the foreground).
#include <functional>
#include <string>

class GameFlow;

namespace adverts {

enum class Moment {
    Launch,        // two seconds into a launch that has no login yet
    Play,          // the play button
    Crash,         // a run lost on an obstacle
    Collect,       // a run collected
    VideoCollect,  // a run collected through a rewarded video
    MenuTab,       // a tab of the menu
    LoginDone,     // the login panel confirmed
};

// Makes the calls the table gives for the moment.
void At(Moment moment);
// The moves of a run that ask for adverts, followed on the flow.
void Follow(GameFlow& flow);
// A rewarded video the player chose to watch; `ended` gets the result code ("1": watched to the
// end). Nothing happens, and `ended` is never called, when no video is there.
void Video(std::function<void(const std::string&)> ended);
// Puts the game's pacing (AdvertPacing) between every interstitial and the SDK.
void InstallPacing();

}  // namespace adverts
