#pragma once
// Contacts, not simulation: objects are moved by writing their positions, and once per physics
// step the scene compares the colliders of every object that carries a Rigidbody with all other
// colliders. Boxes are axis-aligned in world space (rotation is ignored), spheres use the largest
// axis of the object's scale.
//   trigger pair:  OnTriggerEnter when the overlap begins, OnTriggerStay every later step while it
//                  lasts, OnTriggerExit when it ends (or a collider goes away)
//   solid pair:    OnCollisionEnter when the touch begins
// Reports go to the components of both objects; each is told the other collider.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace eng {

class Scene;
class SphereCollider;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};
    const std::string& tag() const;

    struct Bounds {
        Vec3 min, max;
    };
    virtual Bounds WorldBounds() const = 0;
    virtual const SphereCollider* AsSphere() const { return nullptr; }
    Collider* AsCollider() override { return this; }
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Bounds WorldBounds() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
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
};

}  // namespace eng
