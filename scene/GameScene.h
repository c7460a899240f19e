#pragma once
// The game's one scene, "Game": every object, label and button, wired as the scene data would be.
// Each part of the scene is built by its own function, in this order, sharing a context that names
// the objects later parts hang from.
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace scene {

struct SceneContext {
    eng::Scene& scene;
    eng::GameObject* canvas = nullptr;       // "Canvas", the 1080 x 1920 overlay
    eng::GameObject* controller = nullptr;   // carries GameManager and AwardValue
    eng::GameObject* menu = nullptr;         // the menu panel (GameManager.MenuUI)
    eng::GameObject* settingPage = nullptr;  // the settings tab's page (GameManager.SettingPage)
    eng::GameObject* hud = nullptr;          // the in-race display (GameManager.HUdUI)
    eng::GameObject* player = nullptr;       // "Player", the ball
};

// Canvas, controller, menu with tabs and modules, in-race display, win and loss panels, rating
// panel, toast label, offline-earnings bar.
void BuildMenu(SceneContext& ctx);
// Ball, camera, terrain pieces, obstacles, affixed zones, rings, finish, borders, shadow, path.
void BuildTrack(SceneContext& ctx);
// The skin strip in the menu.
void BuildShop(SceneContext& ctx);
// Startup component and the login panel.
void BuildLogin(SceneContext& ctx);
// Settings, policy, agreement, contact and help panels with their buttons.
void BuildPanels(SceneContext& ctx);
// The in-race display's pause button and the pause panel over everything.
void BuildPause(SceneContext& ctx);
// The 存档 panel (the save code) and its button on the settings page.
void BuildSave(SceneContext& ctx);
// The 7-day sign-in panel, offered from the menu.
void BuildSignIn(SceneContext& ctx);

void BuildGameScene(eng::Scene& scene);
// Registers "Game" with the scene; the executable and the tests load it.
void RegisterGameScene(eng::Scene& scene);
constexpr const char* kGameScene = "Game";
// The age-appropriateness note on the start screen of the phone and browser builds.
constexpr const char* kAgeNote = "适龄提示：8+　本游戏适合8周岁及以上用户";

}  // namespace scene
