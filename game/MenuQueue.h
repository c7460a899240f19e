#pragma once
// What shows over the menu, one panel at a time in a fixed order: the channel's consent, the
// login, the offline gold, the day's sign-in, the rating prompt. A panel is offered and shows
// when its turn comes: at once when nothing is up, else once every panel before it in the order
// has closed and the menu shows. A panel the player opens himself counts as up, so nothing comes
// over it. Interstitials wait while any is up (and while the host's consent step or a store
// notice is up).
#include <array>
#include <functional>

enum class MenuPanel { Consent, Login, OfflineGold, SignIn, Rating };

class MenuQueue {
public:
    static constexpr int kPanels = 5;

    // `show` puts the panel up when its turn comes; offered again, the newer `show` stands.
    void Offer(MenuPanel panel, std::function<void()> show);
    // Up already (the scene shows it, or the player opened it).
    void Opened(MenuPanel panel);
    // Gone, or no longer wanted; the next in the order may come.
    void Closed(MenuPanel panel);
    bool Up(MenuPanel panel) const { return slot(panel).up || (panel == MenuPanel::Consent && hostPanel_); }
    bool Waiting(MenuPanel panel) const { return static_cast<bool>(slot(panel).show); }
    // A panel of the queue is up.
    bool AnyUp() const;
    // The host's own step over the game (the channel's consent), told each frame; it outlives scenes.
    static void SetHostPanel(bool up) { hostPanel_ = up; }
    static bool HostPanelUp() { return hostPanel_; }
    // Shows the first waiting panel when none is up and `free` (the menu shows, no other panel
    // of the player's is open).
    void Step(bool free);

private:
    struct Slot {
        std::function<void()> show;  // waiting while set
        bool up = false;
    };
    Slot& slot(MenuPanel p) { return slots_[static_cast<size_t>(p)]; }
    const Slot& slot(MenuPanel p) const { return slots_[static_cast<size_t>(p)]; }

    std::array<Slot, kPanels> slots_;
    static inline bool hostPanel_ = false;
};

// The loaded scene's queue, reached through its controller. A panel offered while the scene's
// controller is not there yet (its components are created in turn) waits for it. A `show` whose
// panel is gone must say so with Closed.
namespace menu {
void Offer(MenuPanel panel, std::function<void()> show);
// The controller of a new scene takes the offers made before it was there.
void Adopt(MenuQueue& queue);
void ResetForTests();
void Opened(MenuPanel panel);
void Closed(MenuPanel panel);
}  // namespace menu
