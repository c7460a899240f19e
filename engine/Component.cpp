/*
 * Holds a component's own flags and message handlers, and hands whatever needs the wider scene,
 * such as routines and enabling, to the scene of its owner. Apart from the enabled checks and
 * messages, these calls need an attached component.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

// An override that calls this base version sets the mark too, and so gives up its later updates.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().OnComponentEnabled(*this, on);
}

RoutineId Component::StartCoroutine(Routine routine) { return owner_->scene().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { owner_->scene().StopRoutine(id); }
void Component::StopAllCoroutines() { owner_->scene().StopRoutinesOf(*this); }

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler) {
    messages_.emplace_back(std::move(method), std::move(handler));
}

bool Component::HandlesMessage(const std::string& method) const {
    for (auto& [m, h] : messages_)
        if (m == method) return true;
    return false;
}

// The first handler registered under a name wins; an unknown name is ignored.
void Component::ReceiveMessage(const std::string& method, const std::string& argument) {
    for (auto& [m, h] : messages_)
        if (m == method) {
            h(argument);
            return;
        }
}

}  // namespace eng
