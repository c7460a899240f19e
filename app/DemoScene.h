#pragma once
// A small scene of our own to try the host with: a canvas with a title, a button and a joystick,
// a textured ball over a strip of ground, a ring and a camera.
#include "engine/Math.h"
#include "engine/Scene.h"

namespace app {

constexpr const char* kDemoScene = "Demo";

// Where the title label sits, in canvas units (x, y from the bottom left), and its colour:
// the screenshot test looks for text pixels there.
constexpr float kDemoTitleX = 40, kDemoTitleY = 1920 - 140 - 180, kDemoTitleW = 1000, kDemoTitleH = 180;
constexpr eng::Color kDemoTitleColor{1, 0.86f, 0.25f, 1};

void RegisterDemoScene(eng::Scene& scene);

}  // namespace app
