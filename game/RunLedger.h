#pragma once
// A run's gold from the moment the run ends until it is paid. The owed gold waits in the store,
// so a kill in between pays it at the next start; and it is paid once, whatever comes first: the
// collect, the reward of a video asked for on the panel, or the next start after a reload.
#include <string>

namespace runledger {

// The run ended and its gold is owed: a loss, or a win with its race level, in one write group.
// Returns the run's number in this process, which a late reward names.
int Owe(int gold, bool win);
// The collect of the run in its own scene: the gold, the terrain switch and the end of the debt.
void Pay(int amount, bool win);
// At a scene's start: what an earlier run left owed (a kill, or a reload before its collect).
void PayOwed();
// The reward of a video asked for on run `run`'s panel, arriving after that scene was gone. The
// run is paid up to `amount` when the video was watched to the end, never more than once.
void PayLate(int run, int amount, const std::string& code);

void ResetForTests();

}  // namespace runledger
