#pragma once
// When the game lets an interstitial come, on top of what the channel allows. Players accept an
// advert between runs, now and then, and never one that eats a tap or hides what they must read:
//   - none before the launch's first run has ended, then at most one per two runs, and never
//     within kSpacing seconds of the last one or of the end of a rewarded video the player chose;
//   - never over a run (a request still waiting when the play button starts one is dropped);
//   - none while a panel the player must read is up (the consent, the login, the offline gold,
//     the sign-in, the rating prompt, a store notice): it waits, and comes a second after;
//   - none in the second after a tap on the menu: it waits, so it cannot take the next tap.
// Kept for the process: runs and adverts of earlier scenes count.
class AdvertPacing {
public:
    static constexpr double kSpacing = 60;  // seconds between two full-screen adverts
    static constexpr int kRunsBetween = 2;  // runs ended between two interstitials
    static constexpr double kAfterTap = 1;  // seconds a tap keeps an interstitial waiting

    enum class Verdict { Show, Wait, Drop };
    // What the game knows at the moment an interstitial would show.
    struct Facts {
        double now = 0;        // real seconds
        bool playing = false;  // a run is under way
        bool panelUp = false;  // a panel the player must read is up
    };
    static Verdict Decide(const Facts& facts);

    static void RunEnded();
    static void Shown(double now);       // an interstitial came
    static void VideoEnded(double now);  // a rewarded video ended
    static void Tapped(double now);      // the player pressed the screen in the menu

    static int runsEnded();
    static void ResetForTests();
};
