#pragma once
// Keeps the global singletons, and scene objects chosen to survive scene loads, until Release().
#include <memory>
#include <vector>

#include "core/IGlobalObject.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GlobalObjectManager {
public:
    GlobalObjectManager() = default;

    // Takes the singleton; the manager owns every singleton it recorded.
    static void Retain(std::unique_ptr<IGlobalObject> go);
    // Marks the object to survive scene loads and records it for Release().
    static void Retain(eng::GameObject& go);
    // Releases every singleton, destroys every recorded scene object still alive, forgets both.
    static void Release();
    // The engine keeps no unreferenced resources to unload; the hook stays for callers.
    static void ResourcesCleanUp();

    static size_t globalObjectCount() { return _globalObjects.size(); }
    static size_t sceneObjectCount() { return _sceneObjects.size(); }

private:
    static std::vector<std::unique_ptr<IGlobalObject>> _globalObjects;
    static std::vector<eng::Handle<eng::GameObject>> _sceneObjects;
};
