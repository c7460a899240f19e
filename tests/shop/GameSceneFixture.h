#pragma once
// The whole game scene, headless, in a fresh world per test, driven by taps on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ClientEventManager.h"
#include "core/EventManager.h"
#include "core/GlobalObjectManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "login/LoginManager.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "shop/ShopManager.h"
#include "ui/PrivacyPolicyTool.h"
#include "ui/TextPrompt.h"
#include "tests/support/GameWorld.h"

class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override {
        ResetWorld();
        eng::Resources::SetRoot(SKIMBALL_ASSETS_DIR);
        std::error_code ignored;
        if (!copied_.empty()) std::filesystem::remove_all(copied_, ignored);
    }

    static void ResetWorld() { testsupport::ResetWorldState(); }

    static eng::Scene& World() { return eng::Scene::Current(); }

    static void LoadGame() {
        // Registration must come before the load that asks for the scene by name. Unlike Reload
        // this doesn't tick, so the caller does.
        scene::RegisterGameScene(World());
        World().LoadScene(scene::kGameScene);
    }
    static void Reload() {
        World().ReloadActiveScene();
        World().Tick();
    }

    // A tap: press and release at the centre of the object, one frame each.
    static void Tap(const eng::GameObject& object) {
        // Taken once before the press, so the release lands on the same point even if the press
        // moves the object.
        const auto point = eng::EventSystem::ScreenCenter(object);
        ASSERT_TRUE(point) << object.name() << " has no rectangle on a canvas";
        eng::Input::PointerDown(*point);
        World().Tick();
        eng::Input::PointerUp(*point);
        World().Tick();
    }
    static void Tap(const std::string& path) {
        auto* object = World().Find(path);
        ASSERT_NE(object, nullptr) << path;
        Tap(*object);
    }

    static eng::GameObject* Under(eng::GameObject* root, const std::string& path) {
        // A null root gives null, so a failed lookup can be passed straight in.
        if (!root) return nullptr;
        auto* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        auto* object = World().FindIncludingInactive(path);
        return object && object->activeInHierarchy();
    }

    // Past the first-launch login panel, the way a player gets past it.
    static void ConfirmLogin() { Tap("Canvas/LoginPanel/Dialog/ConfirmButton"); }

    // A copy of the assets whose text resources a test may change; the process id keeps two
    // checkouts testing at once out of each other's copy.
    std::filesystem::path CopyAssets() {
        namespace fs = std::filesystem;
        const fs::path dir =
            fs::temp_directory_path() /
            ("skimball_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(SKIMBALL_ASSETS_DIR) / "resources", dir / "resources", fs::copy_options::recursive);
        fs::copy(fs::path(SKIMBALL_ASSETS_DIR) / "package", dir / "package", fs::copy_options::recursive);
        eng::Resources::SetRoot(dir);
        copied_ = dir;
        return dir;
    }

private:
    std::filesystem::path copied_;
};
