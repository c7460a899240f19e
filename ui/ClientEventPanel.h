#pragma once
// A panel opened by one client event and closed by its own close button. It must be active when
// the scene loads: it registers, then hides itself until its event arrives. Every showing adds
// one more close action to the button; they all only hide the panel.
#include <any>
#include <string>
#include <vector>

#include "core/ClientEventType.h"
#include "core/IClientEventListener.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class ClientEventPanel : public eng::Component, public IClientEventListener {
public:
    void Awake() override;
    void OnEnable() override { show(); }
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;

    // Runs each time the panel becomes visible.
    virtual void show();
    void OnClickClose();
    // A panel of this kind (settings, policy, contact) is open over the scene.
    static bool AnyOpen();

protected:
    ClientEventPanel(ClientEventType event, std::string closeButton)
        : event_(event), closeButton_(std::move(closeButton)) {}
    // Adds OnClickClose to the close button; false (logged) when there is none.
    bool WireClose();

private:
    static std::vector<eng::Handle<ClientEventPanel>>& Live();

    ClientEventType event_;
    std::string closeButton_;
};
