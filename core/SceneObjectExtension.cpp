/*
 * Works on scene objects through their transform, rectangle, animators or button, and keeps no
 * state of its own. Overloads funnel into a shared body: the anchor calls end in
 * GetAnchoredPosition or one of the two SetAnchoredPosition forms, the object-passing OnClick
 * wraps its callback for the plain one, and the Transform forms of Show and Hide go to the object
 * forms. Without a rectangle the anchor setters quietly do nothing, while OnClick without a button
 * logs an error.
 */
#include "core/SceneObjectExtension.h"

#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

void SceneObjectExtension::Reset(eng::Transform& transform) {
    transform.localPosition = {};
    transform.localRotation = eng::Quat::Identity();
    transform.localScale = {1, 1, 1};
}

void SceneObjectExtension::Reset(eng::GameObject& obj) { Reset(obj.transform()); }

// Each flag gates its own part: with changeRot false, _rot is ignored and the old rotation stays.
// The rotation written here is local, unlike the one SetSceneObjectRotation takes.
void SceneObjectExtension::SetSceneObjectTransform(eng::GameObject& obj, eng::Vec3 _pos, eng::Quat _rot,
                                                   eng::Vec3 _local, bool changePos, bool changeRot, bool changeLocal) {
    eng::Transform& t = obj.transform();
    if (changePos) t.localPosition = _pos;
    if (changeRot) t.localRotation = _rot;
    if (changeLocal) t.localScale = _local;
}

void SceneObjectExtension::SetSceneObjectPosition(eng::GameObject& obj, eng::Vec3 _pos) {
    obj.transform().localPosition = _pos;
}

void SceneObjectExtension::SetSceneObjectRotation(eng::GameObject& obj, eng::Quat _rot) {
    obj.transform().SetRotation(_rot);
}

void SceneObjectExtension::SetSceneObjectScale(eng::GameObject& obj, eng::Vec3 _scale) {
    obj.transform().localScale = _scale;
}

eng::Vec2 SceneObjectExtension::GetAnchoredPosition(eng::Transform& transform) {
    const auto* rect = transform.gameObject().GetComponent<eng::RectTransform>();
    return rect ? rect->anchoredPosition : eng::Vec2{};
}

eng::Vec2 SceneObjectExtension::GetAnchorPosition(eng::GameObject& obj) { return GetAnchoredPosition(obj.transform()); }

eng::Vec2 SceneObjectExtension::GetAnchorPosition(eng::Transform& transform) { return GetAnchoredPosition(transform); }

// Reading and writing back loses depth: a rectangle at (5, 7) with anchoredZ 3 reads as (5, 7, 0),
// and SetAnchorPosition3D with that value sets anchoredZ to 0.
eng::Vec3 SceneObjectExtension::GetAnchorPosition3D(eng::Transform& transform) {
    const eng::Vec2 p = GetAnchoredPosition(transform);
    return {p.x, p.y, 0};
}

// Leaves anchoredZ as it was; only the Vec3 overload writes it.
void SceneObjectExtension::SetAnchoredPosition(eng::Transform& transform, eng::Vec2 vector2) {
    if (auto* rect = transform.gameObject().GetComponent<eng::RectTransform>()) rect->anchoredPosition = vector2;
}

void SceneObjectExtension::SetAnchorPosition(eng::GameObject& obj, eng::Vec2 vector2) {
    SetAnchoredPosition(obj.transform(), vector2);
}

void SceneObjectExtension::SetAnchorPosition(eng::Transform& transform, eng::Vec2 vector2) {
    SetAnchoredPosition(transform, vector2);
}

void SceneObjectExtension::SetAnchoredPosition(eng::Transform& transform, eng::Vec3 vector3) {
    if (auto* rect = transform.gameObject().GetComponent<eng::RectTransform>()) {
        rect->anchoredPosition = {vector3.x, vector3.y};
        rect->anchoredZ = vector3.z;
    }
}

void SceneObjectExtension::SetAnchorPosition3D(eng::Transform& transform, eng::Vec3 vector3) {
    SetAnchoredPosition(transform, vector3);
}

eng::GameObject& SceneObjectExtension::PlayerAnimator(eng::GameObject& thiz, const std::string& statename) {
    for (eng::Animator* animator : thiz.GetComponentsInChildren<eng::Animator>(false)) {
        animator->Play(statename, 0, 0);
        // A step of zero length applies the state just started without moving its time past the
        // beginning.
        animator->Advance(0);
    }
    return thiz;
}

void SceneObjectExtension::OnClick(eng::GameObject& _go, std::function<void()> _callback) {
    auto* button = _go.GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("OnClick: " + _go.name() + " has no button");
        return;
    }
    button->onClick.AddListener(*button, std::move(_callback));
}

void SceneObjectExtension::OnClick(eng::GameObject& _go, std::function<void(eng::GameObject&)> _callback) {
    // The stored callback may outlive the object, so it captures a handle rather than a reference;
    // once the handle gives null, the click is dropped.
    eng::Handle<eng::GameObject> target = _go.handle();
    OnClick(_go, std::function<void()>([target, callback = std::move(_callback)] {
                if (eng::GameObject* go = target.get()) callback(*go);
            }));
}

void SceneObjectExtension::Show(eng::Transform& _trans) { Show(_trans.gameObject()); }

void SceneObjectExtension::Show(eng::GameObject& _go) {
    // An object already switched on is left alone, so a repeated Show makes no further SetActive
    // call.
    if (!_go.activeSelf()) _go.SetActive(true);
}

void SceneObjectExtension::Hide(eng::Transform& _trans) { Hide(_trans.gameObject()); }

void SceneObjectExtension::Hide(eng::GameObject& _go) {
    if (_go.activeSelf()) _go.SetActive(false);
}

void Show(const eng::Handle<eng::GameObject>& object, bool on) {
    // The handle is tested before it is dereferenced, and SetActive runs only when the object's
    // own flag differs from the wanted one.
    if (object && object->activeSelf() != on) object->SetActive(on);
}
