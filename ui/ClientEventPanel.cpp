/*
 * Keeps a process-wide list of panels and switches each one's object on for its event and off for
 * its button; activation leads through OnEnable to show, which wires the button.
 */
#include "ui/ClientEventPanel.h"

#include "core/ClientEventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Widgets.h"

std::vector<eng::Handle<ClientEventPanel>>& ClientEventPanel::Live() {
    static std::vector<eng::Handle<ClientEventPanel>> live;
    return live;
}

bool ClientEventPanel::AnyOpen() {
    auto& live = Live();
    // Panels do not leave the list when destroyed, so dead handles are dropped here before the
    // rest are used.
    std::erase_if(live, [](const eng::Handle<ClientEventPanel>& h) { return !h; });
    for (const auto& h : live)
        if (h->gameObject().activeInHierarchy()) return true;
    return false;
}

void ClientEventPanel::Awake() {
    Live().push_back(handle<ClientEventPanel>());
    ClientEventManager::Instance()->RegisterClientEventListener(event_, this);
    if (auto* group = gameObject().GetComponent<eng::CanvasGroup>()) group->alpha = 1;
    gameObject().SetActive(false);
}

// Unregistering waits for destruction, not hiding, because a hidden panel still has to hear its
// event.
void ClientEventPanel::OnDestroy() { ClientEventManager::Instance()->UnRegisterClientEventListener(event_, this); }

void ClientEventPanel::OnClientEventHandler(ClientEventType type, const std::vector<std::any>& /*param*/) {
    if (type == event_) gameObject().SetActive(true);
}

void ClientEventPanel::show() {
    eng::Log::Debug("show");
    WireClose();
}

void ClientEventPanel::OnClickClose() { gameObject().SetActive(false); }

bool ClientEventPanel::WireClose() {
    // Searches the scene by name, not just beneath this panel.
    auto* object = gameObject().scene().Find(closeButton_);
    auto* button = object ? object->GetComponent<eng::Button>() : nullptr;
    if (!button) {
        eng::Log::Error("panel " + gameObject().name() + ": no close button \"" + closeButton_ + "\"");
        return false;
    }
    button->onClick.AddListener(*this, [this] { OnClickClose(); });
    return true;
}
