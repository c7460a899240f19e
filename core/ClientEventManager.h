#pragma once
// The client UI channel: the fixed events of ClientEventType between menu buttons, panels and the
// SDK manager. A process-wide singleton, so it survives scene loads; listeners are kept by address
// and unregister when they are destroyed. Main thread only.
#include <any>
#include <map>
#include <vector>

#include "core/ClientEventType.h"
#include "core/GlobalObject.h"
#include "core/IClientEventListener.h"

class ClientEventManager : public GlobalObject<ClientEventManager> {
public:
    ClientEventManager() = default;

    // Once per event; a second registration only logs.
    void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
    // Latest listener first; a listener may unregister itself while it is called.
    void DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param);

    // How many listeners an event has; -1 when it never had a list.
    int ListenerCount(ClientEventType type) const;

private:
    // A list, once made for an event, stays even when it empties.
    std::map<ClientEventType, std::vector<IClientEventListener*>> _clientEventListener;
};
