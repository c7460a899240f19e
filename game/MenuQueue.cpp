/*
 * Keeps one slot per panel and shows the first waiting one in slot order when none is up. The free
 * functions reach the scene's queue through GameManager::_gameManager; while that is null, offers
 * collect in a static list until Adopt replays them. Offer and Closed then step the queue through
 * followers::StepPanels, while Opened only marks the slot.
 */
#include "game/MenuQueue.h"

#include <utility>
#include <vector>

#include "game/FlowFollowers.h"
#include "game/GameManager.h"

void MenuQueue::Offer(MenuPanel panel, std::function<void()> show) {
    if (!show) return;
    Slot& s = slot(panel);
    if (s.up) return;  // already on screen
    s.show = std::move(show);
}

void MenuQueue::Opened(MenuPanel panel) {
    Slot& s = slot(panel);
    s.up = true;
    s.show = nullptr;
}

void MenuQueue::Closed(MenuPanel panel) {
    Slot& s = slot(panel);
    s.up = false;
    s.show = nullptr;
}

bool MenuQueue::AnyUp() const {
    if (hostPanel_) return true;
    for (const Slot& s : slots_)
        if (s.up) return true;
    return false;
}

void MenuQueue::Step(bool free) {
    if (!free || AnyUp()) return;
    for (Slot& s : slots_) {
        if (!s.show) continue;
        // Up before it shows: what it shows may ask for the queue again.
        auto show = std::move(s.show);
        // A moved-from std::function has an unspecified value; without this reset, Waiting could
        // still report the panel.
        s.show = nullptr;
        s.up = true;
        show();
        return;
    }
}

namespace menu {

namespace {

std::vector<std::pair<MenuPanel, std::function<void()>>>& Early() {
    static std::vector<std::pair<MenuPanel, std::function<void()>>> offers;
    return offers;
}

}  // namespace

void Adopt(MenuQueue& queue) {
    auto offers = std::move(Early());
    // Emptied explicitly, since a moved-from vector need not be empty and old offers could be
    // adopted twice.
    Early().clear();
    for (auto& [panel, show] : offers) queue.Offer(panel, std::move(show));
}

void ResetForTests() {
    Early().clear();
    MenuQueue::SetHostPanel(false);
}

void Offer(MenuPanel panel, std::function<void()> show) {
    GameManager* gm = GameManager::_gameManager;
    if (!gm) {
        if (show) Early().emplace_back(panel, std::move(show));
        return;
    }
    gm->flow.panels.Offer(panel, std::move(show));
    followers::StepPanels(*gm);
}

void Opened(MenuPanel panel) {
    if (GameManager* gm = GameManager::_gameManager) gm->flow.panels.Opened(panel);
}

void Closed(MenuPanel panel) {
    GameManager* gm = GameManager::_gameManager;
    if (!gm) return;
    gm->flow.panels.Closed(panel);
    followers::StepPanels(*gm);
}

}  // namespace menu
