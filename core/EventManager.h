#pragma once
// The game event bus: handlers registered by event name, called with one payload. Buses live in a
// process-wide registry of named buses ("Default" always among them) and outlive scene loads, so a
// receiver removes its handlers before it goes away. Main thread only.
#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/EventHandlerDelegate.h"

class EventManager {
public:
    static constexpr const char* DEFAULT = "Default";

    // The default bus.
    static EventManager& Instance();
    // The bus of that name, made on first request; nullptr and "Default" give the default bus.
    static EventManager& Get(std::string_view name);
    static EventManager& Get(std::nullptr_t) { return Get(std::string_view(DEFAULT)); }

    // A handler is taken once per bus, whatever the name: a second registration is refused.
    void AddEventListener(const std::string& type, const EventHandlerDelegate& listener);
    // Also forgets the handler on this bus when it is not registered under `type`.
    void RemoveEventListener(const std::string& type, const EventHandlerDelegate& listener);
    // Calls the chain of `type` as it stood when the dispatch began.
    void DispatchEvent(const std::string& type, const std::any& param);
    bool HasEventListener(const std::string& type) const;
    bool HasEventListener(const EventHandlerDelegate& listener) const;
    // Forgets every name and its chain; the handler set is kept.
    void Destory();

    // Back to a registry holding only an empty default bus.
    static void ResetForTests();

private:
    std::map<std::string, EventHandlerDelegate, std::less<>> _listerners;
    std::unordered_map<EventHandlerDelegate, int, EventHandlerDelegate::Hasher> _handlers;

    static std::map<std::string, EventManager, std::less<>>& _managers();
    static EventManager* _defaultManager;
};
