/*
 * Connects a click on the object's own button to the virtual OnClick, through which the subclasses
 * reach Dispatch and send the event given to their constructor.
 */
#include "ui/PolicyButtons.h"

#include "core/ClientEventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "sdk/Version.h"

void ClientEventButton::Start() {
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.AddListener(*this, [this] { OnClick(); });
    else
        eng::Log::Error(gameObject().name() + " has no button to listen to");
}

void ClientEventButton::Dispatch() { ClientEventManager::Instance()->DispatchClientEvent(event_, {}); }

void EmailButton::Start() {
    gameObject().SetActive(Version::IsOppo() || Version::IsVivo());
    // Runs on every channel, so the click is wired even when the object was just hidden.
    ClientEventButton::Start();
}
