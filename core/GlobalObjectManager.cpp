/*
 * Keeps owned singletons and handles to scene objects in two static lists, and empties both in
 * Release(). Singletons get their Release() call before the scene objects are destroyed, but they
 * are deleted only when the manager's Release() returns, because the moved list lives until then.
 */
#include "core/GlobalObjectManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"

std::vector<std::unique_ptr<IGlobalObject>> GlobalObjectManager::_globalObjects;
std::vector<eng::Handle<eng::GameObject>> GlobalObjectManager::_sceneObjects;

void GlobalObjectManager::Retain(std::unique_ptr<IGlobalObject> go) {
    // A null pointer is dropped here, so Release() can dereference each entry unchecked.
    if (go) _globalObjects.push_back(std::move(go));
}

void GlobalObjectManager::Retain(eng::GameObject& go) {
    go.scene().DontDestroyOnLoad(go);
    _sceneObjects.push_back(go.handle());
}

void GlobalObjectManager::Release() {
    // Take the lists first: a Release() hook may read an Instance again and record a new one.
    auto globals = std::move(_globalObjects);
    _globalObjects.clear();
    auto objects = std::move(_sceneObjects);
    _sceneObjects.clear();
    for (auto& g : globals) g->Release();
    for (auto& o : objects)
        if (eng::GameObject* object = o.get()) object->scene().Destroy(*object);
    ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() { eng::Log::Debug("GlobalObjectManager: ResourcesCleanUp"); }
