/*
 * Turns a click on this object's button into an OpenSettingPanel event, and lets two other events
 * switch the object on and off. The subscriptions run from Start to OnDestroy rather than
 * following the active state, so a button that was hidden is still registered for the event that
 * shows it again.
 */
#include "ui/BtnSetting.h"

#include "core/ClientEventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"

void BtnSetting::Start() {
    auto* events = ClientEventManager::Instance();
    events->RegisterClientEventListener(ClientEventType::HidenSetingBtn, this);
    events->RegisterClientEventListener(ClientEventType::ShowSettingBtn, this);
    registered_ = true;
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.AddListener(*this, [this] { OnClickBtn(); });
    else
        eng::Log::Error("settings button has no button");
}

void BtnSetting::OnDestroy() {
    // An object destroyed before Start ran has registered nothing, so the manager is left alone.
    if (!registered_) return;
    auto* events = ClientEventManager::Instance();
    events->UnRegisterClientEventListener(ClientEventType::HidenSetingBtn, this);
    events->UnRegisterClientEventListener(ClientEventType::ShowSettingBtn, this);
}

void BtnSetting::OnClientEventHandler(ClientEventType type, const std::vector<std::any>& /*param*/) {
    if (type == ClientEventType::ShowSettingBtn)
        gameObject().SetActive(true);
    else if (type == ClientEventType::HidenSetingBtn)
        gameObject().SetActive(false);
}

void BtnSetting::OnClickBtn() {
    ClientEventManager::Instance()->DispatchClientEvent(ClientEventType::OpenSettingPanel, {});
}
