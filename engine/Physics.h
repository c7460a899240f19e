#pragma once
// Contacts, not simulation: objects are moved by writing their positions, and once per physics
// step the scene compares the colliders of every object that carries a Rigidbody with all other
// colliders. Boxes are axis-aligned in world space (rotation is ignored), spheres use the largest
// axis of the object's scale.
//   trigger pair:  OnTriggerEnter when the overlap begins, OnTriggerStay every later step while it
//                  lasts, OnTriggerExit when it ends (or a collider goes away)
//   solid pair:    OnCollisionEnter when the touch begins
// Reports go to the components of both objects; each is told the other collider.
// A mover is compared only with the colliders a grid of their places finds near it (BoxGrid);
// the grid hears of every move through the scene's place watches, so a step costs what stands
// near the movers, not what stands on the track.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {

class Scene;
class SphereCollider;

class Collider;
// Its shape changed: the object's place indexes look at it again.
void PlaceChanged(Collider& collider);

class Collider : public Component {
public:
    bool isTrigger = false;
    Watched<Vec3, Collider> center{*this, {}};
    const std::string& tag() const;

    struct Bounds {
        Vec3 min, max;
    };
    virtual Bounds WorldBounds() const = 0;
    virtual const SphereCollider* AsSphere() const { return nullptr; }
    Collider* AsCollider() override { return this; }

    // Where the contact index files this collider; the physics step's own.
    uint32_t indexSlot = kNoSlot;
    static constexpr uint32_t kNoSlot = ~0u;
};

class BoxCollider : public Collider {
public:
    Watched<Vec3, Collider> size{*this, {1, 1, 1}};
    Bounds WorldBounds() const override;
};

class SphereCollider : public Collider {
public:
    Watched<float, Collider> radius{*this, 0.5f};
    Bounds WorldBounds() const override;
    Vec3 WorldCenter() const;
    float WorldRadius() const;
    const SphereCollider* AsSphere() const override { return this; }
};

// Marks an object whose colliders are checked against the rest of the world.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool IsRigidbody() const override { return true; }
};

class Physics {
public:
    static void Step(Scene& scene);
    static void Reset();
    // Off, every mover is compared with every collider: the answers the grid must give.
    static bool useIndex;
};

}  // namespace eng
