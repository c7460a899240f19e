#pragma once
// Every core test starts from an empty world: no scene objects, no buses, no singletons.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/GlobalObjectManager.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Scene.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene::ResetForTests();
        eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
        EventManager::ResetForTests();
        GlobalObjectManager::Release();
    }
    void TearDown() override {
        GlobalObjectManager::Release();
        eng::Scene::ResetForTests();
        EventManager::ResetForTests();
    }
    eng::Scene& scene() { return eng::Scene::Current(); }
    eng::ScopedLogCapture log;
};
