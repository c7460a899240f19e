#pragma once
// The running world: the active scene's objects plus those kept across scene loads, and the
// frame loop that drives every component. One per process; tests reset it.
//
// One frame (Tick), in order:
//   1. game time advances by 1/60 s;
//   2. queued named messages are delivered;
//   3. the user interface takes the pointer (clicks, toggles, text fields, the joystick);
//   4. the physics step reports contacts;
//   5. pending Starts, then Updates, in hierarchy order;
//   6. timed routines step;
//   7. LateUpdates; tweens and floating texts advance;
//   8. destroyed objects get OnDestroy and are freed; a requested scene load happens;
//   9. per-frame input state is cleared.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace eng {

class Scene {
public:
    static Scene& Current();
    // Drops every object (without OnDestroy), routine and registered scene; starts afresh.
    static void ResetForTests();

    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    // Outside a frame the load happens at once; inside one, at the end of that frame.
    void LoadScene(const std::string& name);
    void ReloadActiveScene() { LoadScene(activeScene_); }
    const std::string& activeScene() const { return activeScene_; }
    int loadCount() const { return loadCount_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Copies a template made with a builder (GameObject::SetTemplateBuilder): same name, the
    // builder run on the copy, identity transform, made a child of parent if given.
    GameObject& Instantiate(GameObject& original, GameObject* parent);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Only root objects can survive scene loads; a child is left as it is, with a warning.
    void DontDestroyOnLoad(GameObject& object);

    // By name among active objects; "a/b" walks from an active root through children by name
    // (inactive children included).
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (auto* c = root->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

    void Tick();
    // A frame without game time while the player holds the game paused: queued messages wait,
    // the interface takes the pointer, OnPausedFrame runs, destroyed objects are freed, and the
    // frame's input is cleared. Nothing moves and no routine or tween steps.
    void TickInterface();
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) Tick();
    }
    void RunSeconds(float seconds);
    bool inFrame() const { return inFrame_; }

    void SetPaused(bool paused);
    void Quit();
    bool quitRequested() const { return quit_; }

    // Used by Component.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    size_t routineCount() const { return routines_.size(); }

    // Used by GameObject: the hierarchy or an active flag changed.
    void MarkDirty() { ++structureVersion_; }
    void OnComponentAdded(GameObject& object, Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void OnComponentEnabled(Component& component, bool enabled);

    // Every live component in hierarchy order (roots in creation order).
    const std::vector<Component*>& ComponentsInOrder();
    // Changes whenever the hierarchy, an active flag or the set of components does.
    unsigned long structureVersion() const { return structureVersion_; }

    // Place watches, for what keeps an index of where things stand: each time it looks it takes
    // the objects whose transform or collider shape changed since, each listed once; a listed
    // object moved with everything below it. WatchPlaces gives -1 when all 16 are taken.
    int WatchPlaces();
    void UnwatchPlaces(int watch);
    void TakeMoved(int watch, std::vector<std::shared_ptr<GameObject>>& out);
    unsigned short placeWatchMask() const { return watchMask_; }
    void ListMoved(GameObject& object, unsigned short& told);  // used by PlaceChanged

private:
    friend class GameObject;
    Scene() = default;
    void Build(const std::string& name);
    GameObject* FindByName(std::string_view name, bool includeInactive) const;
    void AwakeTree(GameObject& object);
    void DestroyNow(GameObject& object);
    void FlushDestroyed();
    void StepRoutines();
    void DeliverMessages();
    void CollectOrder(GameObject& object, std::vector<Component*>& out);
    void ForAllComponents(const std::function<void(Component&)>& f);

    struct RoutineEntry {
        RoutineId id;
        std::weak_ptr<Component> owner;
        Routine routine;
        bool stopped = false;
        long startFrame = 0;
    };

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::string activeScene_;
    std::string pendingLoad_;
    bool loadPending_ = false;
    bool building_ = false;
    bool inFrame_ = false;
    bool quit_ = false;
    int loadCount_ = 0;
    std::vector<std::shared_ptr<GameObject>> toDestroy_;
    std::vector<std::shared_ptr<Component>> componentsToDestroy_;
    std::list<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;
    unsigned long structureVersion_ = 1;
    unsigned long orderVersion_ = 0;
    std::vector<Component*> order_;
    std::vector<Component*> ticking_;  // the order a frame walks
    // The components each step of a frame may call, in hierarchy order: those not started yet,
    // and those whose class has an Update or a LateUpdate of its own (the rest is most of a
    // track, and a frame need not walk it).
    void RefreshSteps();
    unsigned long stepsVersion_ = 0;
    std::vector<Component*> starting_, updating_, lateUpdating_;
    static constexpr int kWatches = 16;
    unsigned short watchMask_ = 0;
    std::vector<std::weak_ptr<GameObject>> moved_[kWatches];
};

}  // namespace eng
