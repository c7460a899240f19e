/*
 * Runs the object tree: builds scenes, wakes, steps and destroys components, and drives routines
 * and messages. Tick is the frame, and its order is fixed: messages, interface events, physics,
 * Start, Update, routines, LateUpdate, tweens, then queued destruction and a pending load. Two
 * flags steer the rest: building_ holds back wake-ups until a whole subtree exists, and inFrame_
 * postpones destruction and loading to the end of the frame. Component lists are cached and
 * rebuilt when structureVersion_ differs from the version they were made for.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MessageQueue.h"
#include "engine/Physics.h"
#include "engine/PrefsStore.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"

namespace eng {

namespace {
std::unique_ptr<Scene>& Instance() {
    static std::unique_ptr<Scene> scene;
    return scene;
}

// A failing component step is logged and the frame goes on, as an engine would.
template <class F>
void Guarded(Component& c, const char* step, F&& f) {
    // Only exceptions derived from std::exception are stopped here; others pass on to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(step) + " of " + c.name() + " failed: " + e.what());
    }
}
}  // namespace

Scene& Scene::Current() {
    auto& s = Instance();
    if (!s) s.reset(new Scene());
    return *s;
}

void Scene::ResetForTests() {
    auto& s = Instance();
    if (s) {
        // Routines go first, since their suspended bodies may still refer to components. The
        // objects are released without passing through DestroyNow.
        s->routines_.clear();
        s->toDestroy_.clear();
        s->componentsToDestroy_.clear();
        s->order_.clear();
        // Free children before parents so no object outlives the scene it points to.
        auto roots = std::move(s->roots_);
        roots.clear();
    }
    s.reset(new Scene());
    Physics::Reset();
    Tweens::Reset();
    EventSystem::Reset();
    Input::ResetForTests();
    Time::ResetForTests();
    MessageQueue::Drain();
}

void Scene::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

void Scene::LoadScene(const std::string& name) {
    // An unknown name is refused before anything is torn down, so the current scene stays as it
    // is.
    if (!builders_.count(name)) {
        Log::Error("no scene named " + name);
        return;
    }
    if (inFrame_) {
        // Later requests in the same frame overwrite the name, so only the last one is built, at
        // the end of Tick.
        pendingLoad_ = name;
        loadPending_ = true;
        return;
    }
    Build(name);
}

void Scene::Build(const std::string& name) {
    // A store that could not save gets another chance at each load, before the new scene reads it.
    PlayerPrefs::RetrySaving();
    // Everything not kept across loads goes, with its OnDestroy.
    std::vector<std::shared_ptr<GameObject>> doomed;
    // The roots are gathered first because DestroyNow removes each one from roots_, which would
    // upset a loop over that list.
    for (auto& root : roots_)
        if (!root->dontDestroy_) doomed.push_back(root);
    for (auto& root : doomed) DestroyNow(*root);

    activeScene_ = name;
    ++loadCount_;
    std::vector<GameObject*> kept;
    for (auto& root : roots_) kept.push_back(root.get());
    building_ = true;
    // A builder that throws does not undo its work: the roots it had made by then stay in the
    // scene and are woken below.
    try {
        builders_[name](*this);
    } catch (const std::exception& e) {
        Log::Error("building scene " + name + " failed: " + e.what());
    }
    building_ = false;
    // All components of the new scene exist before any of them wakes up.
    // The builder may reorder roots, so the new ones are those that were not there before.
    std::vector<std::shared_ptr<GameObject>> fresh;
    for (auto& root : roots_)
        if (std::find(kept.begin(), kept.end(), root.get()) == kept.end()) fresh.push_back(root);
    for (auto& root : fresh) AwakeTree(*root);
    MarkDirty();
}

// Wakes a subtree, parents before children, and may be run again on the same objects: awoken_
// limits Awake to one call, while enabledCalled_ allows OnEnable again after an OnDisable. An
// inactive object ends the descent; its subtree is woken when OnActivated comes here later.
void Scene::AwakeTree(GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed_) return;
    // Iterates over a copy, as an Awake may add components to this object. Those are woken by
    // OnComponentAdded, not by this loop.
    auto comps = object.components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { c->Awake(); });
        }
        // Activity is checked again because the Awake just run may have switched the object off.
        if (c->enabled_ && !c->enabledCalled_ && object.activeInHierarchy()) {
            c->enabledCalled_ = true;
            Guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    // Copied only now, so children created by the Awake calls above are visited too; components
    // already awake are passed over by their flags.
    auto children = object.children_;
    for (auto& child : children) AwakeTree(*child);
}

void Scene::OnComponentAdded(GameObject& object, Component& c) {
    // While building, the wake-up is left to the AwakeTree call that follows the builder; on an
    // inactive object it is left to OnActivated.
    if (building_ || !object.activeInHierarchy()) return;
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Awake may have disabled or destroyed the component or deactivated its object, so all three
    // are checked before OnEnable.
    if (c.enabled_ && !c.destroyed_ && object.activeInHierarchy()) {
        c.enabledCalled_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Scene::OnActivated(GameObject& object) {
    if (building_) return;
    AwakeTree(object);
}

// Sends OnDisable to the components that had their OnEnable, which keeps the two calls paired.
// Children that were switched off themselves are skipped with their subtrees, as they were not
// active before either.
void Scene::OnDeactivated(GameObject& object) {
    for (auto& c : object.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (auto& child : object.children_)
        if (child->activeSelf_) OnDeactivated(*child);
}

void Scene::OnComponentEnabled(Component& c, bool enabled) {
    MarkDirty();
    if (building_ || !c.owner_->activeInHierarchy()) return;
    // A component that is not awake yet gets no OnEnable here; AwakeTree gives it after Awake.
    if (enabled && c.awoken_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!enabled && c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// A null parent makes a root. The scene tree owns the new object through the list it is put in, so
// the returned reference lasts only until the object is destroyed.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(std::move(name), *this);
    object->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(object);
    MarkDirty();
    return *object;
}

// Makes the copy by running the original's builder again, so values the original's components
// gained since then are not carried over. Name, tag, own active state and the builder itself are
// taken from the original, which lets a copy be copied in turn.
GameObject& Scene::Instantiate(GameObject& original, GameObject* parent) {
    GameObject& copy = CreateObject(original.name(), parent);
    copy.tag_ = original.tag_;
    // The copy wakes once, after its builder made all of it, like an object of a loaded scene.
    const bool wasBuilding = building_;
    // The former value is restored afterwards: inside a scene builder it was already true, so the
    // copy is not woken here but by Build with the rest.
    building_ = true;
    try {
        if (original.builder_)
            original.builder_(copy);
        else
            Log::Error("object " + original.name() + " has no template builder; copied empty");
    } catch (...) {
        // Without this, a throwing builder would leave building_ set and later components would
        // not be woken when added.
        building_ = wasBuilding;
        throw;
    }
    building_ = wasBuilding;
    copy.builder_ = original.builder_;
    copy.activeSelf_ = original.activeSelf_;
    // Whatever placement the builder chose is dropped: the copy starts at its parent's origin,
    // unrotated and at scale 1.
    copy.transform_.localPosition = {};
    copy.transform_.localRotation = {};
    copy.transform_.localScale = {1, 1, 1};
    if (!building_) AwakeTree(copy);
    return copy;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // The queue holds a shared pointer, so the object lives until FlushDestroyed has run its
    // callbacks. The destroyed_ test above keeps it from being queued twice.
    toDestroy_.push_back(object.shared_from_this());
    // Mark the subtree now so lookups skip it for the rest of the frame.
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.children_) mark(*c);
    };
    mark(object);
    MarkDirty();
    if (!inFrame_) FlushDestroyed();
}

void Scene::Destroy(Component& component) {
    if (component.destroyed_) return;
    component.destroyed_ = true;
    // Until the flush the component stays in its object's list, which is why loops over
    // components_ test destroyed_.
    componentsToDestroy_.push_back(component.shared_from_this());
    MarkDirty();
    if (!inFrame_) FlushDestroyed();
}

// Takes a subtree down, children before their parent, and then unlinks the object from its
// siblings. Each component has its routines stopped and gets OnDisable if it is enabled, then
// OnDestroy if it ever woke.
void Scene::DestroyNow(GameObject& object) {
    // Removing the object from its sibling list may drop the last other reference, and it is still
    // used after that.
    auto keep = object.shared_from_this();
    auto children = object.children_;
    for (auto& child : children) DestroyNow(*child);
    for (auto& c : object.components_) {
        StopRoutinesOf(*c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
        c->destroyed_ = true;
        // destroyNotified_ is set as it is tested: a component destroyed by itself and again
        // through its object in one frame gets OnDestroy once.
        if (c->awoken_ && !std::exchange(c->destroyNotified_, true)) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    object.destroyed_ = true;
    std::erase_if(object.SiblingList(), [&](const auto& o) { return o.get() == &object; });
    object.parent_ = nullptr;
    MarkDirty();
}

void Scene::FlushDestroyed() {
    // Callbacks may destroy more, so this repeats until both queues are empty. Each queue is moved
    // out before it is walked, so new entries cannot disturb the loop.
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        auto objects = std::move(toDestroy_);
        toDestroy_.clear();
        for (auto& o : objects) DestroyNow(*o);
        auto comps = std::move(componentsToDestroy_);
        componentsToDestroy_.clear();
        for (auto& c : comps) {
            StopRoutinesOf(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->awoken_ && !std::exchange(c->destroyNotified_, true))
                Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            if (c->owner_) std::erase(c->owner_->components_, c);
        }
    }
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // Build looks at dontDestroy_ on roots only, so the mark on a child would have no effect.
    if (object.parent_) {
        Log::Error("DontDestroyOnLoad only works for root objects: " + object.name());
        return;
    }
    object.dontDestroy_ = true;
}

// A name with a slash is a path: for "A/B/C" each active root called "A" is asked for "B/C" until
// one has it. A plain name is searched through the whole active tree.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (auto& root : roots_)
            if (!root->destroyed_ && root->activeSelf_ && root->name_ == rootName)
                if (auto* t = root->transform_.Find(nameOrPath.substr(slash + 1))) return &t->gameObject();
        return nullptr;
    }
    return FindByName(nameOrPath, false);
}

GameObject* Scene::FindIncludingInactive(std::string_view name) const { return FindByName(name, true); }

// Depth first, an object before its children, and the first match wins. Unless inactive objects
// are included, one that is switched off hides its whole subtree.
GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& o) -> GameObject* {
        if (o.destroyed_ || (!includeInactive && !o.activeSelf_)) return nullptr;
        if (o.name_ == name) return &o;
        for (auto& c : o.children_)
            if (auto* hit = search(*c)) return hit;
        return nullptr;
    };
    for (auto& root : roots_)
        if (auto* hit = search(*root)) return hit;
    return nullptr;
}

// Leaves out inactive subtrees but keeps disabled components, so users of the list must still
// check isActiveAndEnabled.
void Scene::CollectOrder(GameObject& object, std::vector<Component*>& out) {
    if (object.destroyed_ || !object.activeSelf_) return;
    for (auto& c : object.components_)
        if (!c->destroyed_) out.push_back(c.get());
    for (auto& child : object.children_) CollectOrder(*child, out);
}

const std::vector<Component*>& Scene::ComponentsInOrder() {
    if (orderVersion_ != structureVersion_) {
        order_.clear();
        for (auto& root : roots_) CollectOrder(*root, order_);
        orderVersion_ = structureVersion_;
    }
    return order_;
}

// Unlike the frame lists, this reaches disabled components and inactive objects, provided they
// once woke. The shared pointers keep every component alive while f runs, and those destroyed by
// an earlier call are skipped.
void Scene::ForAllComponents(const std::function<void(Component&)>& f) {
    std::vector<std::shared_ptr<Component>> all;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (o.destroyed_) return;
        for (auto& c : o.components_)
            if (!c->destroyed_ && c->awoken_) all.push_back(c);
        for (auto& child : o.children_) collect(*child);
    };
    for (auto& root : roots_) collect(*root);
    for (auto& c : all)
        if (!c->destroyed_) f(*c);
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (owner.destroyed_) return 0;
    const RoutineId id = nextRoutine_++;
    // The entry is in the list before its first step, so the routine can already be stopped while
    // that step runs.
    auto& entry =
        routines_.emplace_back(RoutineEntry{id, owner.weak_from_this(), std::move(routine), false, Time::frameCount()});
    // The first step runs at once.
    if (!entry.routine.Step()) {
        for (auto it = routines_.begin(); it != routines_.end(); ++it)
            if (it->id == id) {
                // Finished routines are only marked. StepRoutines removes them after its loop, so
                // starting one from inside another's step does not invalidate that loop.
                it->stopped = true;
                break;
            }
        return id;
    }
    return id;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.stopped = true;
}

void Scene::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_) {
        auto o = r.owner.lock();
        // Routines whose owner is already gone are stopped along the way.
        if (!o || o.get() == &owner) r.stopped = true;
    }
}

void Scene::StepRoutines() {
    const float dt = Time::deltaTime();
    // A routine started in this frame already ran its first step; it continues next frame.
    const long frame = Time::frameCount();
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        // Routines started during this loop are appended and reached by it, so the frame test is
        // what holds them back.
        if (it->stopped || it->startFrame == frame) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->destroyed_) {
            it->stopped = true;
            continue;
        }
        // Due also counts the wait down, so it must be called just once a frame for each routine.
        // With frames of 1/60 s, a wait of 0.5 s ends on the 30th call.
        if (!it->routine.Due(dt)) continue;
        // A routine that throws also ends here: its promise logs the error and Step returns false.
        if (!it->routine.Step()) it->stopped = true;
    }
    routines_.remove_if([](const RoutineEntry& r) { return r.stopped; });
}

void Scene::DeliverMessages() {
    for (auto& m : MessageQueue::Drain()) {
        // An active object is preferred; an inactive one of that name is used only when there is
        // none. The first component that handles the method gets the message, and no other does.
        GameObject* target = Find(m.object);
        if (!target) target = FindIncludingInactive(m.object);
        if (!target) {
            Log::Error("message for unknown object " + m.object + " dropped");
            continue;
        }
        Component* handler = nullptr;
        for (auto& c : target->components_)
            if (!c->destroyed_ && c->HandlesMessage(m.method)) {
                handler = c.get();
                break;
            }
        if (!handler) {
            Log::Error("object " + m.object + " has no method " + m.method + "; message dropped");
            continue;
        }
        Guarded(*handler, m.method.c_str(), [&] { handler->ReceiveMessage(m.method, m.argument); });
    }
}

void Scene::Tick() {
    // From here on Destroy and LoadScene only queue their work. The step lists hold raw pointers,
    // which stay valid because nothing queued is freed before FlushDestroyed.
    inFrame_ = true;
    Time::AdvanceFrame();
    DeliverMessages();
    EventSystem::Process(*this);
    Physics::Step(*this);

    // A copy: a step may add or remove components. Kept between frames so no frame allocates it.
    std::vector<Component*>& order = ticking_;
    RefreshSteps();
    order = starting_;
    for (Component* c : order) {
        // Disabled components are not started but stay in starting_, so they are tried again every
        // frame.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    // Brings in components added by the Start calls. They are not started yet, so their first
    // Update comes after their own Start in a later frame.
    RefreshSteps();
    std::erase_if(starting_, [](const Component* c) { return c->started_; });
    order = updating_;
    for (Component* c : order)
        if (c->started_ && c->isActiveAndEnabled()) Guarded(*c, "Update", [&] { c->Update(); });
    RefreshSteps();
    // Components marked noUpdate_ leave the list, so later frames do not call them for nothing.
    std::erase_if(updating_, [](const Component* c) { return c->noUpdate_; });

    StepRoutines();

    // Routines may have changed the tree, so the LateUpdate list is renewed before it is copied.
    RefreshSteps();
    order = lateUpdating_;
    for (Component* c : order)
        if (c->started_ && c->isActiveAndEnabled()) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
    RefreshSteps();
    std::erase_if(lateUpdating_, [](const Component* c) { return c->noLateUpdate_; });
    Tweens::Advance(Time::deltaTime());

    FlushDestroyed();
    if (loadPending_) {
        loadPending_ = false;
        // Cleared before Build so that a Destroy made by the new scene's wake-up calls is carried
        // out at once.
        inFrame_ = false;
        Build(pendingLoad_);
    }
    inFrame_ = false;
    Input::EndFrame();
}

void Scene::RefreshSteps() {
    // An unchanged tree keeps the lists as Tick has trimmed them; a rebuild leaves the same
    // components out by their flags.
    if (stepsVersion_ == structureVersion_) return;
    const std::vector<Component*>& order = ComponentsInOrder();
    starting_.clear();
    updating_.clear();
    lateUpdating_.clear();
    for (Component* c : order) {
        if (!c->started_) starting_.push_back(c);
        if (!c->noUpdate_) updating_.push_back(c);
        if (!c->noLateUpdate_) lateUpdating_.push_back(c);
    }
    stepsVersion_ = structureVersion_;
}

// A frame for a paused game: interface events and OnPausedFrame run, but time, physics, updates,
// routines and tweens do not advance. A load asked for here waits for the next Tick.
void Scene::TickInterface() {
    inFrame_ = true;
    EventSystem::Process(*this);
    // A copy, since a callback may change the tree and cause order_ to be rebuilt.
    const auto order = ComponentsInOrder();
    for (Component* c : order)
        if (c->started_ && c->isActiveAndEnabled()) Guarded(*c, "OnPausedFrame", [&] { c->OnPausedFrame(); });
    FlushDestroyed();
    inFrame_ = false;
    Input::EndFrame();
}

// Hands out the lowest free watch number and marks its bit in watchMask_. The -1 given when none
// is free may be passed to TakeMoved and UnwatchPlaces, which ignore it.
int Scene::WatchPlaces() {
    for (int w = 0; w < kWatches; ++w)
        if (!(watchMask_ & (1u << w))) {
            watchMask_ = static_cast<unsigned short>(watchMask_ | (1u << w));
            return w;
        }
    Log::Error("no place watch left; an index will look at everything each frame");
    return -1;
}

void Scene::UnwatchPlaces(int watch) {
    if (watch < 0 || watch >= kWatches) return;
    std::vector<std::shared_ptr<GameObject>> listed;
    // Emptying the list clears this watch's bit in each listed object. Otherwise the next holder
    // of the number would not be told when those objects move.
    TakeMoved(watch, listed);
    watchMask_ = static_cast<unsigned short>(watchMask_ & ~(1u << watch));
}

void Scene::ListMoved(GameObject& object, unsigned short& told) {
    // Only watches not yet told get the object, so it is listed once however often it moves: with
    // mask 0b11 and told 0b01, just watch 1 is added and told becomes 0b11.
    const unsigned short fresh = static_cast<unsigned short>(watchMask_ & ~told);
    for (int w = 0; w < kWatches; ++w)
        if (fresh & (1u << w)) moved_[w].push_back(object.weak_from_this());
    told = static_cast<unsigned short>(told | fresh);
}

void Scene::TakeMoved(int watch, std::vector<std::shared_ptr<GameObject>>& out) {
    out.clear();
    if (watch < 0 || watch >= kWatches) return;
    const auto bit = static_cast<unsigned short>(1u << watch);
    for (auto& weak : moved_[watch])
        if (auto object = weak.lock()) {
            // With its bit cleared, the object is listed again at its next move. Objects freed in
            // the meantime fail the lock and are left out.
            object->toldWatches_ = static_cast<unsigned short>(object->toldWatches_ & ~bit);
            out.push_back(std::move(object));
        }
    moved_[watch].clear();
}

void Scene::RunSeconds(float seconds) {
    // Adding a half rounds to the nearest frame, so a quotient of 29.999 gives 30 frames and not
    // 29.
    const int frames = static_cast<int>(seconds / Time::kFrame + 0.5f);
    RunFrames(frames);
}

void Scene::SetPaused(bool paused) {
    // On resuming, saving is retried before the components hear of it.
    if (!paused) PlayerPrefs::RetrySaving();
    ForAllComponents([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

void Scene::Quit() {
    quit_ = true;
    // Runs before the last save attempt, so that what components store while quitting can still be
    // included.
    ForAllComponents([&](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    PlayerPrefs::RetrySaving();  // the last chance to keep this session's progress
}

}  // namespace eng
