#pragma once
// Copying objects, searching a hierarchy by name, the two duration formats and the message hooks.
// "Descendants" are the object itself, then each child followed by its own descendants.
#include <string>
#include <vector>

#include "engine/GameObject.h"

class SceneObjectHelper {
public:
    // A copy of template with exactly its name, identity transform, made a child of parent if given.
    static eng::GameObject& InstantiateObjectByTemplate(eng::GameObject& _template, eng::Transform* parent);
    static eng::GameObject& CreateFromTemplate(eng::GameObject& _template, eng::Transform* _parent);

    // The first T below go (inactive ones included) whose object is called `name`, or null.
    template <class T>
    static T* GetComponentByName(eng::GameObject& go, const std::string& name) {
        for (T* c : go.GetComponentsInChildren<T>(true))
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }
    // The first descendant, inactive ones included, named exactly findName; null if none.
    static eng::GameObject* GetSceneObjectByName(eng::GameObject& go, const std::string& findName);
    static eng::Transform* GetSceneObjectByName(eng::Transform& go, const std::string& findName);
    // Every descendant, inactive ones included, whose name contains findName.
    static std::vector<eng::GameObject*> GetSceneObjectsByName(eng::GameObject& go, const std::string& findName);

    // The T on go or on the nearest object above it; null for a null go or when none has one.
    template <class T>
    static T* FindInParents(eng::GameObject* go) {
        for (eng::GameObject* at = go; at; at = at->parent())
            if (T* found = at->GetComponent<T>()) return found;
        return nullptr;
    }

    // Every T below go, inactive ones included; lists their distinct meshes to the debug log and
    // to meshText.txt in the app's data folder on the way.
    template <class T>
    static std::vector<T*> GetComponentsByName(eng::GameObject& go) {
        std::vector<T*> found = go.GetComponentsInChildren<T>(true);
        std::vector<eng::Component*> asComponents(found.begin(), found.end());
        ListMeshes(asComponents);
        return found;
    }

    // "1天1小时1分钟1秒": the non-zero parts, seconds only when asked.
    static std::string GetTimeString(int seconds, bool showSeconds);
    // "25:01:01", "01:05", "05": whole hours, minutes and seconds, each only when present.
    static std::string GetTimeStringType2(int seconds);

    // Hooks for showing a message; nothing shows one in this game.
    static void ShowDialogTips(const std::string& value);
    static void ShowTextTips(const std::string& value);
    static void ShowPopupTextTips(const std::string& value);

private:
    static void ListMeshes(const std::vector<eng::Component*>& components);
};
