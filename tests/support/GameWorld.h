#pragma once
// A fresh headless world for the whole game scene, shared by the fuzz targets and the benchmarks
// (the GoogleTest suites keep their own fixtures).
#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace testsupport {

// Drops the scene and every long-lived piece of state the game keeps between scenes, selects the
// default SDK, installs an empty memory preference store and seeds the random numbers.
void ResetWorld();
// The same without choosing an SDK, for tests that install their own.
void ResetWorldState();

// Registers and loads the game scene (the build and the awake; no frame yet).
void LoadGame();

// A press and a release at the centre of an object, one frame each. False when the object has
// no rectangle on a canvas.
bool Tap(const eng::GameObject& object);
bool Tap(const std::string& path);

// A private copy of the text resources and the package files under the temp folder, named by tag
// and this process, made the resource root. Returns the copy's folder.
std::filesystem::path CopyAssets(const std::string& tag);

// The assets folder the build was made from.
std::filesystem::path SourceAssets();

}  // namespace testsupport
