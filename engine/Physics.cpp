/*
 * Finds overlapping colliders once per step and tells both objects when an overlap begins, lasts
 * or ends. Step gathers the live colliders, tests those that belong to a Rigidbody against the
 * rest, and compares the result with the contacts remembered from the step before. What changed is
 * queued as events and reported only after the contact table is up to date, because the handlers
 * may run any game code.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/Scene.h"

namespace eng {

namespace {

using Key = std::pair<const Collider*, const Collider*>;
struct Contact {
    // Weak, so the table does not keep a collider alive and can tell when the address in its key
    // has been freed.
    std::weak_ptr<Component> mover, other;
    // Taken when the overlap begins; it decides whether the end is reported.
    bool trigger;
    bool seen;
};

// One table serves every scene: stepping another scene ends the contacts left from the last one,
// unless Reset comes first.
std::map<Key, Contact>& Contacts() {
    static std::map<Key, Contact> contacts;
    return contacts;
}

bool Live(const Collider& c) { return c.isActiveAndEnabled(); }

template <class F>
void Tell(GameObject& object, F&& f) {
    for (auto* c : object.GetComponents<Component>())
        if (c->isActiveAndEnabled()) f(*c);
}

// A solid pair gets OnCollisionEnter whatever the phase, so Step must queue solid pairs with phase
// 0 only.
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

bool Within(const Collider::Bounds& a, const Collider::Bounds& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}

bool SphereMeetsBox(Vec3 c, float r, const Collider::Bounds& b) {
    const Vec3 nearest{std::clamp(c.x, b.min.x, b.max.x), std::clamp(c.y, b.min.y, b.max.y),
                       std::clamp(c.z, b.min.z, b.max.z)};
    // A centre inside the box is its own nearest point, giving distance 0. Touching counts: centre
    // x 3, box edge at 2 and radius 1 compare 1 <= 1.
    return (c - nearest).SqrMagnitude() <= r * r;
}

// A collider placed once: a mover is tested against every other collider in a frame, and its
// place does not change while it is.
struct Placed {
    // Null for a box. A sphere fills only centre and radius, a box only bounds, so Overlaps must
    // pick its test by this pointer.
    const SphereCollider* sphere;
    Vec3 centre{};
    float radius = 0;
    Collider::Bounds bounds{};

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
    // fabs keeps min below max when the object is mirrored: size 2 at scale -3 gives a half extent
    // of 3.
    const Vec3 half{std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
    return {c - half, c + half};
}

Vec3 SphereCollider::WorldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    const Vec3 s = transform().lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Collider::Bounds SphereCollider::WorldBounds() const {
    const Vec3 c = WorldCenter();
    const float r = WorldRadius();
    return {c - Vec3{r, r, r}, c + Vec3{r, r, r}};
}

void Physics::Step(Scene& scene) {
    std::vector<Collider*> movers, all;
    std::vector<const GameObject*> bodies;  // objects that carry a Rigidbody: a handful at most
    const std::vector<Component*>& order = scene.ComponentsInOrder();
    for (Component* c : order)
        if (c->IsRigidbody() && !c->destroyed()) bodies.push_back(&c->gameObject());
    for (Component* c : order) {
        Collider* col = c->AsCollider();
        if (!col || !Live(*col)) continue;
        all.push_back(col);
        // A collider on a child moves with its parent's Rigidbody, so any ancestor that carries
        // one makes it a mover.
        for (const GameObject* o = &col->gameObject(); o; o = o->parent())
            if (std::find(bodies.begin(), bodies.end(), o) != bodies.end()) {
                movers.push_back(col);
                break;
            }
    }
    auto& contacts = Contacts();
    for (auto& [key, contact] : contacts) contact.seen = false;

    struct Event {
        Collider *mover, *other;
        bool trigger;
        int phase;
    };
    std::vector<Event> events;
    for (Collider* m : movers) {
        const Placed placed(*m);
        for (Collider* o : all) {
            if (o == m || &o->gameObject() == &m->gameObject()) continue;
            // Two movers meet twice in these loops. Keeping only the turn where m has the lower
            // address reports the pair once and gives it the same key each step.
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
                contacts.emplace(key, Contact{m->weak_from_this(), o->weak_from_this(), trigger, true});
                events.push_back({m, o, trigger, 0});
            } else {
                it->second.seen = true;
                // A lasting solid touch is marked seen but sends nothing.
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
        auto mover = std::static_pointer_cast<Collider>(it->second.mover.lock());
        auto other = std::static_pointer_cast<Collider>(it->second.other.lock());
        // A collider that was only switched off still leads to an exit; if either one is destroyed
        // or freed, the contact is dropped without a report.
        if (it->second.trigger && mover && other && !mover->destroyed() && !other->destroyed())
            events.push_back({mover.get(), other.get(), true, 2});
        it = contacts.erase(it);
    }
    for (auto& e : events) {
        // An earlier handler in this loop may have destroyed either collider. The events hold
        // plain pointers, so a destroyed collider must stay allocated until the loop ends.
        if (e.mover->destroyed() || e.other->destroyed()) continue;
        Report(*e.mover, *e.other, e.trigger, e.phase);
    }
}

// Forgets contacts without sending exits; overlaps still present at the next Step are reported as
// new.
void Physics::Reset() { Contacts().clear(); }

}  // namespace eng
