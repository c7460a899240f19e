#pragma once
// The game scene past the login panel, with the controller at hand; clicks must reach the button.
#include <stdexcept>
#include <string>

#include "tests/shop/GameSceneFixture.h"

class GameSceneTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        NimboSDKInterface::UseDefault();
        // The name has been confirmed in this launch, so the login panel stays out of the way.
        eng::PlayerPrefs::SetInt("fly_gaming", 1);
    }

    void Load() {
        LoadGame();
        World().Tick();
        ASSERT_NE(game(), nullptr);
    }

    static eng::Scene& scene() { return World(); }
    static GameManager* game() { return GameManager::_gameManager; }

    static eng::GameObject& Object(const std::string& name) {
        eng::GameObject* o = World().Find(name);
        if (!o) throw std::runtime_error("no active object " + name);
        return *o;
    }

    // A tap on a button that is visible and on top where the finger lands.
    static void Click(const std::string& name) {
        const auto at = eng::EventSystem::ScreenCenter(Object(name));
        ASSERT_TRUE(at.has_value()) << name;
        ASSERT_EQ(eng::EventSystem::HitTest(World(), *at), &Object(name)) << name << " is covered";
        Tap(Object(name));
    }

    static int Coin() { return eng::PlayerPrefs::GetInt("Coin", 0); }
};
