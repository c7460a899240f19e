#pragma once
// The base of every piece of game logic attached to a scene object.
//
// Lifecycle contract (what the scene guarantees):
//  - Awake: once, when the component exists on an object that is active in the hierarchy. For a
//    freshly loaded scene, every component of every active object gets Awake (and OnEnable) before
//    any component gets Start. A component on an inactive object gets Awake when the object
//    first becomes active.
//  - OnEnable / OnDisable: each time the component becomes active and enabled / stops being so.
//  - Start: once, right before the component's first Update (all pending Starts of a frame run
//    before that frame's Updates).
//  - Update, then routines, then LateUpdate: every frame, in hierarchy order, for active and
//    enabled components.
//  - OnDestroy: once, at the end of the frame in which the object or component was destroyed;
//    after that every Handle to it reads empty.
//  - Contacts are reported once per physics step, before Update; pause/resume and quit reach
//    every live component.
//  - OnPausedFrame: instead of Update, while the player holds the game paused, once per
//    interface frame (no game time passes) for started, active and enabled components.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Scene;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    bool attached() const { return owner_ != nullptr; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T = Component>
    Handle<T> handle() {
        return Handle<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Engine-driven steps; see the contract above.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left as they are here, the scene stops calling them after the first time.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnPausedFrame() {}

    // The physics step asks every component each frame; a virtual answer is far cheaper than a
    // dynamic_cast there.
    virtual Collider* AsCollider() { return nullptr; }
    virtual bool IsRigidbody() const { return false; }

    // Timed routines owned by this component.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // A method reachable by a named message ("OrbReceive" / "recieveMessageFromAndroid").
    void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);
    bool HandlesMessage(const std::string& method) const;
    void ReceiveMessage(const std::string& method, const std::string& argument);

    // Wraps a call on this component so it silently does nothing once the component is gone.
    template <class F>
    std::function<void()> Guard(F f) {
        return [self = std::weak_ptr<Component>(shared_from_this()), f]() {
            if (auto alive = self.lock(); alive && !alive->destroyed_) f();
        };
    }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool destroyNotified_ = false;                  // OnDestroy ran; a second request must not run it again
    bool noUpdate_ = false, noLateUpdate_ = false;  // the class has no step of its own there
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

}  // namespace eng
