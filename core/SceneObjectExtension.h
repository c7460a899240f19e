#pragma once
// Small operations on scene objects, transforms and UI rectangles. A transform stands for its
// object and the other way round.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

class SceneObjectExtension {
public:
    // The object's T, added when it has none.
    template <class T>
    static T& Get(eng::GameObject& thiz) {
        if (T* found = thiz.GetComponent<T>()) return *found;
        return thiz.AddComponent<T>();
    }
    template <class T>
    static T& Get(eng::Transform& thiz) {
        return Get<T>(thiz.gameObject());
    }
    // Get<T> on a child; throws std::out_of_range for a child index that does not exist.
    template <class T>
    static T& Get(eng::GameObject& thiz, int childIdx) {
        return Get<T>(thiz.transform().GetChild(childIdx).gameObject());
    }
    // The first T on an active object among the object and its descendants, or null.
    template <class T>
    static T* GetChild(eng::GameObject& _trans) {
        return _trans.GetComponentInChildren<T>(false);
    }

    static void Reset(eng::Transform& transform);
    static void Reset(eng::GameObject& obj);
    static void SetSceneObjectTransform(eng::GameObject& obj, eng::Vec3 _pos, eng::Quat _rot, eng::Vec3 _local,
                                        bool changePos, bool changeRot, bool changeLocal);
    static void SetSceneObjectPosition(eng::GameObject& obj, eng::Vec3 _pos);  // local
    static void SetSceneObjectRotation(eng::GameObject& obj, eng::Quat _rot);  // world
    static void SetSceneObjectScale(eng::GameObject& obj, eng::Vec3 _scale);   // local

    // Anchored positions of the object's rectangle; (0, 0) and no change without one.
    static eng::Vec2 GetAnchoredPosition(eng::Transform& transform);
    static eng::Vec2 GetAnchorPosition(eng::GameObject& obj);
    static eng::Vec2 GetAnchorPosition(eng::Transform& transform);
    // z is 0: the rectangle's own depth offset is not read.
    static eng::Vec3 GetAnchorPosition3D(eng::Transform& transform);
    static void SetAnchoredPosition(eng::Transform& transform, eng::Vec2 vector2);
    static void SetAnchorPosition(eng::GameObject& obj, eng::Vec2 vector2);
    static void SetAnchorPosition(eng::Transform& transform, eng::Vec2 vector2);
    static void SetAnchoredPosition(eng::Transform& transform, eng::Vec3 vector3);  // with the depth offset
    static void SetAnchorPosition3D(eng::Transform& transform, eng::Vec3 vector3);

    // Plays `statename` from its start on layer 0 of every animator on an active object below
    // thiz, applied at once.
    static eng::GameObject& PlayerAnimator(eng::GameObject& thiz, const std::string& statename);

    // Adds a click action to the object's button (an error line when it has none). The action
    // goes with the button.
    static void OnClick(eng::GameObject& _go, std::function<void()> _callback);
    static void OnClick(eng::GameObject& _go, std::function<void(eng::GameObject&)> _callback);

    static void Show(eng::Transform& _trans);
    static void Show(eng::GameObject& _go);
    static void Hide(eng::Transform& _trans);
    static void Hide(eng::GameObject& _go);
};

// Shows or hides the object behind a handle, and does nothing once it is gone: what every panel
// does with the objects the scene wired to it.
void Show(const eng::Handle<eng::GameObject>& object, bool on);
