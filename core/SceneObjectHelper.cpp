/*
 * Copies template objects, searches hierarchies by name, formats durations and reports meshes. The
 * name searches share Walk, whose visitor returns true to stop: the single-object search stops at
 * its first match, while the collecting one returns false each time and so sees the whole tree.
 * Both duration formats start from Split. ListMeshes logs what it finds and replaces its text file
 * on each call.
 */
#include "core/SceneObjectHelper.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "core/FileManager.h"
#include "core/SceneObjectExtension.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"

namespace {

// Depth first, the object before its children; inactive objects included.
void Walk(eng::GameObject& go, const std::function<bool(eng::GameObject&)>& visit) {
    // A named std::function, because a lambda cannot refer to itself by name. A true result
    // travels up through the recursion and ends the walk; a destroyed object is skipped together
    // with its children.
    std::function<bool(eng::GameObject&)> step = [&](eng::GameObject& at) {
        if (at.destroyed()) return false;
        if (visit(at)) return true;
        for (const auto& child : at.children())
            if (step(*child)) return true;
        return false;
    };
    step(go);
}

struct Duration {
    long long days, hours, minutes, seconds;
};

// Truncating division keeps the sign on every part of a negative duration.
Duration Split(int total) {
    const long long s = total;
    // Each remainder drops the larger units before the next division: 90061 gives 1 day, 1 hour, 1
    // minute and 1 second, and -61 gives -1 minute and -1 second.
    return {s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60};
}

std::string TwoDigits(long long v) {
    // The longest long long takes 20 characters with its sign, so it fits with the terminator. The
    // width is a minimum: 5 becomes "05", 100 stays "100".
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", v);
    return buffer;
}

}  // namespace

eng::GameObject& SceneObjectHelper::InstantiateObjectByTemplate(eng::GameObject& _template, eng::Transform* parent) {
    eng::GameObject& copy = _template.scene().Instantiate(_template, parent ? &parent->gameObject() : nullptr);
    copy.SetName(_template.name());
    // The reset comes after parenting and writes local values, so the copy sits at its parent's
    // origin with scale 1, not where the template was placed.
    SceneObjectExtension::Reset(copy);
    return copy;
}

eng::GameObject& SceneObjectHelper::CreateFromTemplate(eng::GameObject& _template, eng::Transform* _parent) {
    return InstantiateObjectByTemplate(_template, _parent);
}

eng::GameObject* SceneObjectHelper::GetSceneObjectByName(eng::GameObject& go, const std::string& findName) {
    eng::GameObject* found = nullptr;
    Walk(go, [&](eng::GameObject& at) {
        if (at.name() != findName) return false;
        found = &at;
        return true;
    });
    return found;
}

eng::Transform* SceneObjectHelper::GetSceneObjectByName(eng::Transform& go, const std::string& findName) {
    eng::GameObject* found = GetSceneObjectByName(go.gameObject(), findName);
    return found ? &found->transform() : nullptr;
}

std::vector<eng::GameObject*> SceneObjectHelper::GetSceneObjectsByName(eng::GameObject& go,
                                                                       const std::string& findName) {
    std::vector<eng::GameObject*> found;
    Walk(go, [&](eng::GameObject& at) {
        if (at.name().find(findName) != std::string::npos) found.push_back(&at);
        return false;
    });
    return found;
}

void SceneObjectHelper::ListMeshes(const std::vector<eng::Component*>& components) {
    std::vector<std::pair<std::string, eng::Transform*>> meshes;
    for (eng::Component* c : components) {
        eng::GameObject& object = c->gameObject();
        if (!object.GetComponent<eng::MeshRenderer>()) continue;
        const auto* filter = object.GetComponent<eng::MeshFilter>();
        if (!filter) continue;
        std::string mesh = filter->meshName();
        // Meshes are told apart by name alone. The first component with a given name supplies the
        // transform that is logged, so several objects sharing a mesh give one entry.
        const bool listed = std::any_of(meshes.begin(), meshes.end(), [&](const auto& m) { return m.first == mesh; });
        if (!listed) meshes.emplace_back(std::move(mesh), &c->transform());
    }
    std::string names;
    for (const auto& [mesh, transform] : meshes) {
        eng::Log::Debug(transform->gameObject().name() + ", mesh name: " + mesh +
                        " ,GetSiblingIndex: " + std::to_string(transform->GetSiblingIndex()));
        names += mesh + "\\n";  // a backslash and an n, read back by a tool, not a line break
    }
    FileManager::WriteToTxt(names, eng::Application::persistentDataPath() + "/meshText.txt");
    eng::Log::Debug("count: " + std::to_string(meshes.size()));
}

std::string SceneObjectHelper::GetTimeString(int seconds, bool showSeconds) {
    const Duration d = Split(seconds);
    std::string text;
    // Parts that are zero or negative are left out, so 0 seconds gives an empty string.
    if (d.days >= 1) text += std::to_string(d.days) + "天";
    if (d.hours >= 1) text += std::to_string(d.hours) + "小时";
    if (d.minutes >= 1) text += std::to_string(d.minutes) + "分钟";
    if (showSeconds && d.seconds >= 1) text += std::to_string(d.seconds) + "秒";
    return text;
}

std::string SceneObjectHelper::GetTimeStringType2(int seconds) {
    const Duration d = Split(seconds);
    // Days are folded into the hours: 90061 seconds is 1 * 24 + 1 = 25 whole hours.
    const long long wholeHours = d.days * 24 + d.hours;
    std::string text;
    if (wholeHours >= 1) text += std::to_string(wholeHours) + ":";
    if (d.minutes >= 1) text += TwoDigits(d.minutes) + ":";
    // Unlike the other parts, zero seconds are printed too, so 60 gives "01:00" and 0 gives "00".
    if (d.seconds >= 0) text += TwoDigits(d.seconds);
    return text;
}

void SceneObjectHelper::ShowDialogTips(const std::string& /*value*/) {}
void SceneObjectHelper::ShowTextTips(const std::string& /*value*/) {}
void SceneObjectHelper::ShowPopupTextTips(const std::string& /*value*/) {}
