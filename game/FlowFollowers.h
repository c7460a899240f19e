#pragma once
// What follows the flow in the game scene, so nobody who causes a change calls it: the menu and
// the race display at the play button, the win and loss panels when a run ends; and the launch's
// login panel, first in the menu's queue, with the name the game reads once it is confirmed.
class GameManager;

namespace followers {

// The displays and the settlement follow the controller's flow.
void Run(GameManager& gm);
// The login step of the start-up: hidden once confirmed in this launch, else up and followed.
void Login(GameManager& gm);
// Until a login succeeds, each scene shows the first banner two seconds in.
void Launch(GameManager& gm);
// First in the controller's frame: the loss settles, the next panel of the menu may show, and a
// tap on the menu keeps an interstitial waiting.
void Frame(GameManager& gm);
// Shows the next panel offered over the menu, when the menu is free for it.
void StepPanels(GameManager& gm);

}  // namespace followers
