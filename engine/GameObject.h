#pragma once
// Scene objects: a name, a tag, an active flag, a transform, ordered children and components.
// Objects are owned by their parent (roots by the scene); hold a Handle to keep a reference.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Watched.h"

namespace eng {

class GameObject;
// The object (and everything below it) may stand elsewhere now.
void PlaceChanged(GameObject& object);

class Transform {
public:
    explicit Transform(GameObject& owner)
        : localPosition(owner, {}), localRotation(owner, {}), localScale(owner, {1, 1, 1}), owner_(owner) {}

    // Each write that changes one of these is heard by the scene's place indexes.
    Watched<Vec3, GameObject> localPosition;
    Watched<Quat, GameObject> localRotation;
    Watched<Vec3, GameObject> localScale;

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Quat rotation() const;  // world
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation.get().EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { localRotation = Quat::Euler(e); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
    // Rotation about an axis given in world space.
    void RotateWorld(Vec3 axis, float degrees);
    Vec3 TransformPoint(Vec3 local) const;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform& GetChild(int index) const;          // throws std::out_of_range
    Transform* Find(std::string_view path) const;  // children by name, "a/b/c", inactive included
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    GameObject& owner_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    void SetParent(GameObject* parent);  // nullptr makes it a root; keeps local values
    GameObject& AddChild(std::string name);

    Scene& scene() const { return scene_; }
    bool destroyed() const { return destroyed_; }
    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
        return out;
    }
    // This object and its descendants in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Builds the copies of a template: an object that carries a builder can be copied with
    // Scene::Instantiate, which runs the builder on a fresh object of the same name.
    using Builder = std::function<void(GameObject&)>;
    void SetTemplateBuilder(Builder builder) { builder_ = std::move(builder); }
    const Builder& templateBuilder() const { return builder_; }

    bool dontDestroyOnLoad() const { return dontDestroy_; }

private:
    friend class Scene;
    friend class Transform;
    friend void PlaceChanged(GameObject& object);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::shared_ptr<Component> c);
    void DetachChild(GameObject& child);
    std::vector<std::shared_ptr<GameObject>>& SiblingList();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool dontDestroy_ = false;
    unsigned short toldWatches_ = 0;  // the scene's place watches that have this object listed
    Scene& scene_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Builder builder_;
};

}  // namespace eng
