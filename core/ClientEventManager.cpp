#include "core/ClientEventManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "core/TypeName.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

// "Setting (BtnSetting)" for a component, the class alone for anything else.
std::string Describe(IClientEventListener& listener) {
    const std::string cls = ClassNameOf(typeid(listener));
    if (const auto* c = dynamic_cast<const eng::Component*>(&listener); c && !c->destroyed())
        return c->name() + " (" + cls + ")";
    return cls;
}

}  // namespace

void ClientEventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    if (!listener) return;
    auto it = _clientEventListener.find(type);
    if (it == _clientEventListener.end()) {
        _clientEventListener.emplace(type, std::vector<IClientEventListener*>{listener});
        return;
    }
    auto& list = it->second;
    if (std::find(list.begin(), list.end(), listener) != list.end()) {
        eng::Log::Debug("The listener(" + Describe(*listener) + ") has been registered for Client Event(" +
                        ClientEventTypeName(type) + ").");
        return;
    }
    list.push_back(listener);
}

void ClientEventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
    auto it = _clientEventListener.find(type);
    if (it == _clientEventListener.end()) return;
    auto& list = it->second;
    if (auto at = std::find(list.begin(), list.end(), listener); at != list.end()) list.erase(at);
}

void ClientEventManager::DispatchClientEvent(ClientEventType type, const std::vector<std::any>& param) {
    if (_clientEventListener.find(type) == _clientEventListener.end()) return;
    // Walk down by index and read the list afresh each step: a listener that unregisters itself
    // shifts only the ones after it, which were already called. Lists are never erased, so the
    // lookup always succeeds; the index is clamped in case a listener removed several at once.
    for (size_t i = _clientEventListener[type].size(); i-- > 0;) {
        const auto& list = _clientEventListener[type];
        if (list.empty()) break;
        if (i >= list.size()) i = list.size() - 1;
        list[i]->OnClientEventHandler(type, param);
    }
}

int ClientEventManager::ListenerCount(ClientEventType type) const {
    const auto it = _clientEventListener.find(type);
    return it == _clientEventListener.end() ? -1 : static_cast<int>(it->second.size());
}
