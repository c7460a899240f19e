/*
 * Keeps named buses in one map and routes an event name to its chain of handlers. A bus holds two
 * records: the chain per name, which dispatch walks, and the handlers across all names, which
 * serve to refuse duplicates. Adding updates both, removing takes the handler out of both, and
 * dispatch reads only the chains.
 */
#include "core/EventManager.h"

#include "engine/Log.h"

EventManager* EventManager::_defaultManager = nullptr;

std::map<std::string, EventManager, std::less<>>& EventManager::_managers() {
    // Made at first use, so no other static can reach it before it exists.
    static std::map<std::string, EventManager, std::less<>> managers{{DEFAULT, EventManager{}}};
    return managers;
}

EventManager& EventManager::Instance() {
    // Points into the map, whose nodes stay put when other buses are added, so it holds until the
    // registry is cleared.
    if (!_defaultManager) _defaultManager = &Get(nullptr);
    return *_defaultManager;
}

EventManager& EventManager::Get(std::string_view name) {
    auto& managers = _managers();
    if (auto it = managers.find(name); it != managers.end()) return it->second;
    return managers.emplace(std::string(name), EventManager{}).first->second;
}

void EventManager::AddEventListener(const std::string& type, const EventHandlerDelegate& listener) {
    if (type.empty() || listener.empty()) return;
    if (_handlers.count(listener)) {
        eng::Log::Error("CSEvent重复侦听");
        return;
    }
    _handlers[listener] = 1;
    // A new name starts with an empty chain, and Combine then returns the listener itself.
    EventHandlerDelegate& chain = _listerners[type];
    chain = EventHandlerDelegate::Combine(chain, listener);
}

void EventManager::RemoveEventListener(const std::string& type, const EventHandlerDelegate& listener) {
    if (type.empty()) return;
    if (auto it = _listerners.find(type); it != _listerners.end()) {
        it->second = EventHandlerDelegate::Remove(it->second, listener);
        // Emptied names are dropped, since HasEventListener by name only asks whether the entry
        // exists.
        if (it->second.empty()) _listerners.erase(it);
    }
    _handlers.erase(listener);
}

void EventManager::DispatchEvent(const std::string& type, const std::any& param) {
    if (type.empty()) return;
    const auto it = _listerners.find(type);
    if (it == _listerners.end()) return;
    // A copy: handlers that add or remove handlers change the stored chain, not this one.
    const EventHandlerDelegate chain = it->second;
    chain.Invoke(param);
}

bool EventManager::HasEventListener(const std::string& type) const {
    return !type.empty() && _listerners.count(type) > 0;
}

bool EventManager::HasEventListener(const EventHandlerDelegate& listener) const {
    return _handlers.count(listener) > 0;
}

void EventManager::Destory() { _listerners.clear(); }

void EventManager::ResetForTests() {
    // Must go with the map it points into; references handed out earlier by Get and Instance end
    // here too.
    _defaultManager = nullptr;
    auto& managers = _managers();
    managers.clear();
    managers.emplace(DEFAULT, EventManager{});
}
