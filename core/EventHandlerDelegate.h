#pragma once
// A handler of the game event bus: one receiver and one of its methods `void M(const std::any&)`,
// or an ordered chain of such handlers. Chains are values: Combine and Remove build new chains and
// leave their arguments alone, so a dispatch can keep walking the chain it started with.
//
// Two handlers are equal when they name the same receiver and the same method, so one built anew
// removes one built earlier. A receiver that is an eng::Component is held weakly: once it is gone
// its handler is skipped, and a new component that happens to get the same address is a different
// receiver.
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"

class EventHandlerDelegate {
public:
    EventHandlerDelegate() = default;  // the empty chain

    template <class R>
    static EventHandlerDelegate Bind(R* receiver, void (R::*method)(const std::any&)) {
        Entry e;
        e.receiver = static_cast<const void*>(receiver);
        e.receiverType = std::type_index(typeid(R));
        e.method = std::make_shared<const MethodOf<R>>(method);
        if constexpr (std::is_base_of_v<eng::Component, R>) {
            e.component = static_cast<eng::Component*>(receiver)->weak_from_this();
            // A component outside any scene (not owned by a shared_ptr) is taken as a plain object.
            e.weak = !e.component.expired();
        }
        e.call = [receiver, method](const std::any& param) { (receiver->*method)(param); };
        return EventHandlerDelegate(std::make_shared<const std::vector<Entry>>(1, std::move(e)));
    }
    template <class R>
    static EventHandlerDelegate Bind(R& receiver, void (R::*method)(const std::any&)) {
        return Bind(&receiver, method);
    }

    // a's handlers followed by b's.
    static EventHandlerDelegate Combine(const EventHandlerDelegate& a, const EventHandlerDelegate& b);
    // a without the last occurrence of b's handlers (as one run); a itself when b is not in it.
    static EventHandlerDelegate Remove(const EventHandlerDelegate& a, const EventHandlerDelegate& b);

    bool empty() const { return size() == 0; }
    size_t size() const { return entries_ ? entries_->size() : 0; }

    // Calls the handlers in order; a failure passes to the caller and skips the rest.
    void Invoke(const std::any& param) const;
    void operator()(const std::any& param) const { Invoke(param); }

    bool operator==(const EventHandlerDelegate& other) const;
    size_t Hash() const;
    struct Hasher {
        size_t operator()(const EventHandlerDelegate& d) const { return d.Hash(); }
    };

private:
    struct Method {
        virtual ~Method() = default;
        virtual bool Equals(const Method& other) const = 0;
    };
    template <class R>
    struct MethodOf final : Method {
        explicit MethodOf(void (R::*m)(const std::any&)) : method(m) {}
        bool Equals(const Method& other) const override {
            const auto* o = dynamic_cast<const MethodOf*>(&other);
            return o && o->method == method;
        }
        void (R::*method)(const std::any&);
    };
    struct Entry {
        const void* receiver = nullptr;
        std::type_index receiverType = std::type_index(typeid(void));
        std::shared_ptr<const Method> method;
        bool weak = false;
        std::weak_ptr<eng::Component> component;
        std::function<void(const std::any&)> call;

        bool SameHandler(const Entry& other) const;
    };
    using Entries = std::vector<Entry>;

    explicit EventHandlerDelegate(std::shared_ptr<const Entries> entries) : entries_(std::move(entries)) {}

    std::shared_ptr<const Entries> entries_;  // null or non-empty
};
