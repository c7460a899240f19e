/*
 * Builds, compares and calls chains of handlers held in shared, immutable vectors. Combine and
 * Remove either hand back one of their arguments, sharing its vector, or produce a fresh chain, so
 * a chain that Invoke is walking does not change under it. Equality and the hash both work entry
 * by entry, which lets a chain serve as the key of an unordered map.
 */
#include "core/EventHandlerDelegate.h"

EventHandlerDelegate EventHandlerDelegate::Combine(const EventHandlerDelegate& a, const EventHandlerDelegate& b) {
    if (b.empty()) return a;
    if (a.empty()) return b;
    auto joined = std::make_shared<Entries>(*a.entries_);
    joined->insert(joined->end(), b.entries_->begin(), b.entries_->end());
    return EventHandlerDelegate(std::move(joined));
}

EventHandlerDelegate EventHandlerDelegate::Remove(const EventHandlerDelegate& a, const EventHandlerDelegate& b) {
    if (a.empty() || b.empty() || b.size() > a.size()) return a;
    const Entries& from = *a.entries_;
    const Entries& run = *b.entries_;
    // Tries the last position first. With 5 handlers and a run of 2, start goes 3, 2, 1, 0; the
    // size check above keeps the subtraction from wrapping.
    for (size_t start = from.size() - run.size() + 1; start-- > 0;) {
        bool match = true;
        for (size_t i = 0; i < run.size() && match; ++i) match = from[start + i].SameHandler(run[i]);
        if (!match) continue;
        if (from.size() == run.size()) return {};
        auto rest = std::make_shared<Entries>();
        rest->reserve(from.size() - run.size());
        rest->insert(rest->end(), from.begin(), from.begin() + static_cast<std::ptrdiff_t>(start));
        rest->insert(rest->end(), from.begin() + static_cast<std::ptrdiff_t>(start + run.size()), from.end());
        return EventHandlerDelegate(std::move(rest));
    }
    return a;
}

void EventHandlerDelegate::Invoke(const std::any& param) const {
    if (!entries_) return;
    // Hold the chain: a handler may drop the last other reference to it.
    const std::shared_ptr<const Entries> chain = entries_;
    for (const Entry& e : *chain) {
        if (!e.weak) {
            e.call(param);
            continue;
        }
        // Keep the receiver alive for the length of its call.
        const auto receiver = e.component.lock();
        if (receiver && !receiver->destroyed()) e.call(param);
    }
}

bool EventHandlerDelegate::operator==(const EventHandlerDelegate& other) const {
    if (size() != other.size()) return false;
    for (size_t i = 0; i < size(); ++i)
        if (!(*entries_)[i].SameHandler((*other.entries_)[i])) return false;
    return true;
}

// The method is left out, so two methods of one receiver share a hash and operator== tells them
// apart; equal chains still hash alike.
size_t EventHandlerDelegate::Hash() const {
    size_t h = 0;
    if (!entries_) return h;
    for (const Entry& e : *entries_)
        h = h * 31 + (std::hash<const void*>{}(e.receiver) ^ (e.receiverType.hash_code() << 1));
    return h;
}

bool EventHandlerDelegate::Entry::SameHandler(const Entry& other) const {
    if (receiver != other.receiver || receiverType != other.receiverType || weak != other.weak) return false;
    // Neither pointer ordered before the other means one shared owner, a test that still works
    // after the component has expired.
    if (weak && (component.owner_before(other.component) || other.component.owner_before(component))) return false;
    return method->Equals(*other.method);
}
