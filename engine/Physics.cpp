/*
 * Finds which colliders overlap in a step, compares that with the contacts remembered from the
 * step before, and tells the components on both sides what began, lasts or ended. Physics::Step
 * gets its movers and their candidates from ColliderIndex, or from FullWalk when the index is off,
 * and Placed makes the exact test on each candidate. Contacts and the index outlive a step as
 * function statics, so Reset must run when a scene goes away. Events are gathered first and
 * reported last, because the handlers may change the scene that the search walks through.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/BoxGrid.h"
#include "engine/Scene.h"

namespace eng {

namespace {

using Key = std::pair<const Collider*, const Collider*>;
// The map's key holds bare addresses, which may be reused once a collider is freed. The weak
// pointers tell whether the entry still speaks of the same two colliders.
struct Contact {
    std::weak_ptr<Component> mover, other;
    bool trigger;
    bool seen;
};

std::map<Key, Contact>& Contacts() {
    static std::map<Key, Contact> contacts;
    return contacts;
}

bool Live(const Collider& c) { return c.isActiveAndEnabled(); }

// The active check is made right before each call, so a component switched off by an earlier
// handler is passed over.
template <class F>
void Tell(GameObject& object, F&& f) {
    for (auto* c : object.GetComponents<Component>())
        if (c->isActiveAndEnabled()) f(*c);
}

// The mover's object hears first, then the other's. phase is ignored for solid pairs, so Step must
// queue those only when the contact begins.
void Report(Collider& mover, Collider& other, bool trigger, int phase) {
    // phase 0 enter, 1 stay, 2 exit
    auto send = [&](GameObject& to, Collider& about) {
        Tell(to, [&](Component& c) {
            if (!trigger)
                c.OnCollisionEnter(about);
            else if (phase == 0)
                c.OnTriggerEnter(about);
            else if (phase == 1)
                c.OnTriggerStay(about);
            else
                c.OnTriggerExit(about);
        });
    };
    send(mover.gameObject(), other);
    send(other.gameObject(), mover);
}

// The comparisons are inclusive: boxes that merely share a face count as overlapping.
bool Within(const Collider::Bounds& a, const Collider::Bounds& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}

// Clamping the centre into the box gives the box's nearest point; a centre inside is its own
// nearest point, at distance 0. With centre x = 2, radius 1 and a box from -1 to 1, the nearest x
// is 1 and 1 <= 1 counts as a touch. std::clamp needs min <= max on every axis.
bool SphereMeetsBox(Vec3 c, float r, const Collider::Bounds& b) {
    const Vec3 nearest{std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y),
                       std::clamp(c.z, b.min.z, b.max.z)};
    return (c - nearest).SqrMagnitude() <= r * r;
}

// A collider placed once: a mover is tested against every other collider in a frame, and its
// place does not change while it is.
struct Placed {
    const SphereCollider* sphere;
    Vec3 centre{};
    float radius = 0;
    Collider::Bounds bounds{};

    // Fills either the sphere's fields or bounds, and Overlaps reads only the set that matches.
    explicit Placed(const Collider& c) : sphere(c.AsSphere()) {
        if (sphere) {
            centre = sphere->WorldCenter();
            radius = sphere->WorldRadius();
        } else {
            bounds = c.WorldBounds();
        }
    }
    bool Overlaps(const Collider& other) const {
        const SphereCollider* s = other.AsSphere();
        if (sphere && s) {
            const float rr = radius + s->WorldRadius();
            return (centre - s->WorldCenter()).SqrMagnitude() <= rr * rr;
        }
        if (sphere) return SphereMeetsBox(centre, radius, other.WorldBounds());
        if (s) return SphereMeetsBox(s->WorldCenter(), s->WorldRadius(), bounds);
        return Within(bounds, other.WorldBounds());
    }
};

}  // namespace

const std::string& Collider::tag() const { return gameObject().tag(); }

Collider::Bounds BoxCollider::WorldBounds() const {
    const Vec3 s = transform().lossyScale();
    const Vec3 c = transform().TransformPoint(center);
    const Vec3 z = size;
    // The absolute value keeps min <= max under a mirrored scale: size 2 at scale -3 gives a half
    // extent of 3, not -3.
    const Vec3 half{std::fabs(z.x * s.x) / 2, std::fabs(z.y * s.y) / 2, std::fabs(z.z * s.z) / 2};
    return {c - half, c + half};
}

Vec3 SphereCollider::WorldCenter() const { return transform().TransformPoint(center); }

// Signs are dropped before the largest axis is taken: radius 0.5 at scale {1, -3, 2} gives 1.5.
float SphereCollider::WorldRadius() const {
    const Vec3 s = transform().lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Collider::Bounds SphereCollider::WorldBounds() const {
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    return {c - Vec3{r, r, r}, c + Vec3{r, r, r}};
}

namespace {

// The colliders of the scene filed by place. Rebuilt from the hierarchy only when it changes
// (an object made, destroyed, shown or hidden); between those, only what moved is filed again.
class ColliderIndex {
public:
    explicit ColliderIndex(Scene& scene) : scene_(&scene), watch_(scene.WatchPlaces()) {}

    Scene* scene() const { return scene_; }
    // Only while its scene lives: hands back the watch.
    void Release() {
        scene_->UnwatchPlaces(watch_);
        watch_ = -1;
    }

    // Sync must come before the moved objects are refiled and before Movers or Near is called:
    // slots and movers_ hold bare pointers that a change of the hierarchy may leave dangling.
    void Update() {
        if (scene_->structureVersion() != version_ || watch_ < 0) Sync();
        scene_->TakeMoved(watch_, moved_);
        for (auto& object : moved_) Refile(*object);
        moved_.clear();
    }

    // The live movers, in hierarchy order.
    void Movers(std::vector<Collider*>& out) const {
        out.clear();
        for (Collider* c : movers_)
            if (Live(*c)) out.push_back(c);
    }

    // The live colliders whose place may meet this box, in hierarchy order.
    void Near(const Collider::Bounds& bounds, std::vector<Collider*>& out) {
        const float reach = std::max({std::fabs(bounds.min.x), std::fabs(bounds.min.y), std::fabs(bounds.min.z),
                                      std::fabs(bounds.max.x), std::fabs(bounds.max.y), std::fabs(bounds.max.z)});
        // The margin grows with the distance from the origin, as float rounding does, so the grid
        // does not lose a pair that the exact test would accept: at 1000 it is 0.01 + 0.01 = 0.02.
        // Extra candidates cost only a test in Placed::Overlaps. A reach that is not finite adds
        // nothing, which keeps the margin itself finite.
        const float slack = 0.01f + 1e-5f * (std::isfinite(reach) ? reach : 0.0f);
        const Vec3 pad{slack, slack, slack};
        grid_.Query({bounds.min - pad, bounds.max + pad}, ids_);
        // Sorting by rank restores the order FullWalk would give, so events come in the same order
        // with either search.
        std::sort(ids_.begin(), ids_.end(), [&](uint32_t a, uint32_t b) { return slots_[a].rank < slots_[b].rank; });
        out.clear();
        for (uint32_t id : ids_)
            if (Live(*slots_[id].collider)) out.push_back(slots_[id].collider);
    }

private:
    struct Slot {
        Collider* collider = nullptr;  // only while the hierarchy is as at the last sync
        size_t rank = 0;               // place in hierarchy order
        unsigned long mark = 0;
    };

    static BoxGrid::Box Place(const Collider& c) {
        const Collider::Bounds b = c.WorldBounds();
        return {b.min, b.max};
    }

    // Works by mark and sweep: each collider found in the hierarchy gets the current mark_, and
    // slots left with an older mark are freed at the end. Colliders that already have a slot keep
    // their place in the grid; their moves arrive through Refile.
    void Sync() {
        version_ = scene_->structureVersion();
        ++mark_;
        const std::vector<Component*>& order = scene_->ComponentsInOrder();
        std::vector<const GameObject*> bodies;  // objects that carry a Rigidbody: a handful at most
        // The bodies need a pass of their own, since a Rigidbody may stand later in the order than
        // a collider it governs.
        for (Component* c : order)
            if (c->IsRigidbody() && !c->destroyed()) bodies.push_back(&c->gameObject());
        movers_.clear();
        size_t rank = 0;
        for (Component* c : order) {
            Collider* col = c->AsCollider();
            if (!col || col->destroyed()) continue;
            uint32_t id = col->indexSlot;
            // A number within range is not enough: it may be left from an earlier index or from a
            // slot since given to another collider, so the slot must also point back here. kNoSlot
            // fails the range check.
            if (id >= slots_.size() || slots_[id].collider != col) {
                id = col->indexSlot = Take();
                slots_[id].collider = col;
                grid_.Place(id, Place(*col));
            }
            // Taken only after Take(), which may grow slots_ and so invalidate references into it.
            Slot& slot = slots_[id];
            slot.rank = rank++;
            slot.mark = mark_;
            // A Rigidbody on the object itself or on an ancestor makes the collider a mover; the
            // break keeps it from being listed twice.
            for (const GameObject* o = &col->gameObject(); o; o = o->parent())
                if (std::find(bodies.begin(), bodies.end(), o) != bodies.end()) {
                    movers_.push_back(col);
                    break;
                }
        }
        // Gone, or under a hidden object: filed again when it comes back.
        for (uint32_t id = 0; id < slots_.size(); ++id)
            if (slots_[id].collider && slots_[id].mark != mark_) Free(id);
    }

    // Goes down through the children because their world places follow the parent's. Colliders
    // without a slot of their own are skipped, and Sync places them when it files them.
    void Refile(const GameObject& object) {
        for (auto& c : object.components()) {
            const Collider* col = c->destroyed() ? nullptr : c->AsCollider();
            if (col && col->indexSlot < slots_.size() && slots_[col->indexSlot].collider == col)
                grid_.Place(col->indexSlot, Place(*col));
        }
        for (auto& child : object.children()) Refile(*child);
    }

    uint32_t Take() {
        if (!free_.empty()) {
            const uint32_t id = free_.back();
            free_.pop_back();
            return id;
        }
        slots_.emplace_back();
        return static_cast<uint32_t>(slots_.size() - 1);
    }
    // Clearing the slot drops its collider pointer, so a stale indexSlot cannot match it before
    // Take hands the number out again.
    void Free(uint32_t id) {
        grid_.Remove(id);
        slots_[id] = Slot{};
        free_.push_back(id);
    }

    Scene* scene_;
    int watch_;
    unsigned long version_ = 0, mark_ = 0;
    BoxGrid grid_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_, ids_;
    std::vector<Collider*> movers_;  // every collider under a Rigidbody, live or not
    std::vector<std::shared_ptr<GameObject>> moved_;
};

std::unique_ptr<ColliderIndex>& Index() {
    static std::unique_ptr<ColliderIndex> index;
    return index;
}

// Every mover against every live collider, as the grid must answer.
void FullWalk(Scene& scene, std::vector<Collider*>& movers, std::vector<Collider*>& all) {
    movers.clear();
    all.clear();
    std::vector<const GameObject*> bodies;
    const std::vector<Component*>& order = scene.ComponentsInOrder();
    for (Component* c : order)
        if (c->IsRigidbody() && !c->destroyed()) bodies.push_back(&c->gameObject());
    for (Component* c : order) {
        Collider* col = c->AsCollider();
        // Liveness is checked here for both lists, whereas the index keeps inactive colliders and
        // filters them in Movers and Near.
        if (!col || !Live(*col)) continue;
        all.push_back(col);
        for (const GameObject* o = &col->gameObject(); o; o = o->parent())
            if (std::find(bodies.begin(), bodies.end(), o) != bodies.end()) {
                movers.push_back(col);
                break;
            }
    }
}

}  // namespace

bool Physics::useIndex = true;

// The owner is looked up only once the collider is attached; a shape set before that is not passed
// on here.
void PlaceChanged(Collider& collider) {
    if (collider.attached()) PlaceChanged(collider.gameObject());
}

// A trigger pair that overlaps in steps 1 and 2 and is apart in step 3 gets enter, stay and exit
// in turn. A solid pair gets one report in step 1 and nothing more until it has parted and met
// again.
void Physics::Step(Scene& scene) {
    static std::vector<Collider*> movers, all;
    auto& index = Index();
    if (useIndex) {
        if (!index || index->scene() != &scene) index = std::make_unique<ColliderIndex>(scene);
        index->Update();
        index->Movers(movers);
    } else {
        // The watch is handed back only to the scene passed in, which is known to be alive.
        // Turning the index on again builds a new one.
        if (index && index->scene() == &scene) index->Release();
        index.reset();
        FullWalk(scene, movers, all);
    }
    auto& contacts = Contacts();
    // Contacts still unseen after the search are the ones that ended.
    for (auto& [key, contact] : contacts) contact.seen = false;

    struct Event {
        Collider *mover, *other;
        bool trigger;
        int phase;
    };
    std::vector<Event> events;
    for (Collider* m : movers) {
        const Placed placed(*m);
        // Refilled for each mover here; without the index, all keeps the full list from FullWalk
        // for the whole loop.
        if (useIndex) index->Near(m->WorldBounds(), all);
        for (Collider* o : all) {
            // Colliders on one object do not touch each other.
            if (o == m || &o->gameObject() == &m->gameObject()) continue;
            // Two movers would find each other twice. Only the round where m has the lower address
            // goes on, which also gives the pair the same key in every step.
            if (std::find(movers.begin(), movers.end(), o) != movers.end() && o < m) continue;
            if (!placed.Overlaps(*o)) continue;
            const bool trigger = m->isTrigger || o->isTrigger;
            const Key key{m, o};
            auto it = contacts.find(key);
            if (it != contacts.end() && (it->second.mover.expired() || it->second.other.expired())) {
                contacts.erase(it);  // a new collider at a freed one's address
                it = contacts.end();
            }
            if (it == contacts.end()) {
                // The trigger flag is stored as it was when the contact began, and that stored
                // flag later decides whether an exit is sent.
                contacts.emplace(key, Contact{m->weak_from_this(), o->weak_from_this(), trigger, true});
                events.push_back({m, o, trigger, 0});
            } else {
                // Marked for solid pairs too; otherwise the sweep below would drop the contact and
                // the next step would report a new collision.
                it->second.seen = true;
                if (trigger) events.push_back({m, o, trigger, 1});
            }
        }
    }
    // Overlaps that ended, including those whose collider went away or was switched off.
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // The cast down is valid because both weak pointers were made from Colliders. lock() gives
        // null for a freed collider, and such a contact ends without an exit event, as a solid one
        // does.
        auto mover = std::static_pointer_cast<Collider>(it->second.mover.lock());
        auto other = std::static_pointer_cast<Collider>(it->second.other.lock());
        if (it->second.trigger && mover && other && !mover->destroyed() && !other->destroyed())
            events.push_back({mover.get(), other.get(), true, 2});
        // erase returns the next entry, so the loop advances only in the branch above.
        it = contacts.erase(it);
    }
    for (auto& e : events) {
        // Checked anew for each event, because a handler run for an earlier one may have destroyed
        // either collider.
        if (e.mover->destroyed() || e.other->destroyed()) continue;
        Report(*e.mover, *e.other, e.trigger, e.phase);
    }
}

// Forgotten contacts send no exit events, and a pair that still overlaps afterwards is reported as
// entering again.
void Physics::Reset() {
    Contacts().clear();
    Index().reset();  // its scene is gone; a new one files its colliders afresh
}

}  // namespace eng
