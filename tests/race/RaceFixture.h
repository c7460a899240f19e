#pragma once
// A fresh world per test, and a scripted hand on the joystick.
#include <gtest/gtest.h>

#include <optional>

#include "core/EventManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/AwardValue.h"
#include "game/DailySignIn.h"
#include "game/GameManager.h"
#include "sdk/NimboSDKInterface.h"

class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::ResetForTests();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        NimboSDKInterface::ResetForTests();
        eng::Handheld::ResetForTests();
        eng::Random::InitState(7);
        EventManager::ResetForTests();
        DailySignIn::ResetForTests();
        DailySignIn::SetEnabled(false);
    }
    // Destroy everything with its OnDestroy, so nothing stays registered on the event bus.
    void TearDown() override {
        auto& scene = eng::Scene::Current();
        auto roots = scene.roots();
        for (auto& r : roots) scene.Destroy(*r);
        eng::Scene::ResetForTests();
    }
    eng::Scene& scene() { return eng::Scene::Current(); }
    // The controller object the race reports to, with its award tables.
    GameManager* AddController() {
        auto& controller = scene().CreateObject("Controller");
        controller.AddComponent<AwardValue>();
        return &controller.AddComponent<GameManager>();
    }
    eng::ScopedLogCapture log;
};

// Holds the primary pointer on a joystick and moves it to a deflection, as a thumb would; without
// a joystick on screen it steers with the desktop keys instead.
class StickHand {
public:
    explicit StickHand(eng::Joystick* stick) : stick_(stick) {}

    void Set(eng::Vec2 d) {
        if (!stick_) {
            eng::Input::SetKeyStick(d);
            return;
        }
        const auto center = eng::EventSystem::ScreenCenter(stick_->gameObject());
        auto* rect = stick_->gameObject().GetComponent<eng::RectTransform>();
        const float scale = rect && rect->canvas() ? rect->canvas()->scaleFactor() : 1;
        if (!center) return;
        if (!down_) {
            eng::Input::PointerDown(*center);
            down_ = true;
            return;
        }
        // Screen y runs down.
        eng::Input::PointerMove({center->x + d.x * stick_->radius * scale, center->y - d.y * stick_->radius * scale});
    }
    void Release() {
        if (!stick_) {
            eng::Input::SetKeyStick({});
            return;
        }
        if (down_) eng::Input::PointerUp(eng::Input::mousePosition());
        down_ = false;
    }

private:
    eng::Joystick* stick_;
    bool down_ = false;
};
