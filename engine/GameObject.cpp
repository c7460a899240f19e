/*
 * Keeps the tree of scene objects and works out world placement from it. Only local values are
 * stored, so each world reading walks up the parents and each world write is converted back to
 * local values. Parents own their children through the same lists that give sibling order, with
 * the scene's roots_ serving objects without a parent. Changes to the tree, the components or the
 * active flags mark the scene dirty.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Scene.h"

namespace eng {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Compared before and after, so the scene hears only real changes: switching a child under an
    // inactive parent changes its flag but activates nothing.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    scene_.MarkDirty();
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) scene_.OnActivated(*this);
    if (wasActive && !nowActive) scene_.OnDeactivated(*this);
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    // Set before the scene is told, since the component reaches its object and scene through the
    // owner.
    c->owner_ = this;
    components_.push_back(c);
    scene_.MarkDirty();
    scene_.OnComponentAdded(*this, *c);
}

std::vector<std::shared_ptr<GameObject>>& GameObject::SiblingList() {
    if (parent_) return parent_->children_;
    return scene_.roots_;
}

void GameObject::DetachChild(GameObject& child) {
    std::erase_if(children_, [&](const auto& c) { return c.get() == &child; });
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused as
    // well.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("an object cannot become its own descendant");
    // The sibling list may hold the last owning pointer; without this one the erase could destroy
    // the object midway.
    auto self = shared_from_this();
    auto& siblings = SiblingList();
    std::erase_if(siblings, [&](const auto& c) { return c.get() == this; });
    parent_ = parent;
    // Depends on parent_, so this is now the new parent's list, not the one erased from above.
    SiblingList().push_back(self);
    scene_.MarkDirty();
    // The local values stay, so no write to them would report that the world place has changed.
    PlaceChanged(*this);
}

GameObject& GameObject::AddChild(std::string name) { return scene_.CreateObject(std::move(name), this); }

void PlaceChanged(GameObject& object) {
    // Only watches that have not listed the object yet matter: with mask 3 and told 1, bit 2 is
    // left and it is listed; with told 3 nothing happens.
    if (object.scene_.placeWatchMask() & ~object.toldWatches_) object.scene_.ListMoved(object, object.toldWatches_);
}

// ---- Transform ----

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Quat Transform::rotation() const {
    Quat r = localRotation;
    for (const GameObject* p = owner_.parent_; p; p = p->parent_) r = p->transform_.localRotation.get() * r;
    return r;
}

// Multiplies axis by axis and ignores rotations between the levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const GameObject* p = owner_.parent_; p; p = p->parent_) s = s.Scale(p->transform_.localScale.get());
    return s;
}

// Each level scales, then rotates, then moves the point, and hands the result to its parent as a
// local point.
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Transform* t = this;
    Vec3 p = local;
    for (;;) {
        p = t->localPosition.get() + t->localRotation.get() * p.Scale(t->localScale.get());
        const Transform* up = t->parent();
        if (!up) return p;
        t = up;
    }
}

Vec3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* up = parent();
    if (!up) {
        localPosition = world;
        return;
    }
    // Undoes the parent's move, rotation and scale in that order. With an unrotated parent at x 10
    // and scale 2, world x 14 becomes local 2. An axis scaled to zero gets 0 instead of a division
    // by zero.
    const Vec3 rel = up->rotation().Inverse() * (world - up->position());
    const Vec3 s = up->lossyScale();
    localPosition = {s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0, s.z != 0 ? rel.z / s.z : 0};
}

void Transform::SetRotation(Quat world) {
    const Transform* up = parent();
    localRotation = up ? up->rotation().Inverse() * world : world;
}

void Transform::RotateWorld(Vec3 axis, float degrees) { SetRotation(Quat::AngleAxis(degrees, axis) * rotation()); }

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range("child index out of range");
    return owner_.children_[static_cast<size_t>(index)]->transform_;
}

// An empty path gives this transform itself. Each step takes the first living child of that name
// and never goes back to try a namesake.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &owner_;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : current->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&current->transform_);
}

int Transform::GetSiblingIndex() const {
    auto& list = owner_.SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner_.SiblingList();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    auto self = list[static_cast<size_t>(from)];
    list.erase(list.begin() + from);
    // The object is already out of the list, so the size is one less: among three siblings, a
    // request for 3 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
    owner_.scene_.MarkDirty();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(owner_.SiblingList().size())); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace eng
