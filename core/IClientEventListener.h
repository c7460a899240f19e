#pragma once
// A listener of the client UI channel. Listeners are registered by address, so each one
// unregisters before it is destroyed.
#include <any>
#include <vector>

#include "core/ClientEventType.h"

class IClientEventListener {
public:
    virtual ~IClientEventListener() = default;
    // Called for each event this listener registered for.
    virtual void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) = 0;
};
