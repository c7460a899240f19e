/*
 * Gives tests a fresh game world inside one process, and helpers to load the game scene, tap
 * objects and work on a private copy of the assets. Much of the game's state lives in statics that
 * outlast a scene, so the reset has to clear them one by one, and a new static that tests can
 * change belongs in that list. A test resets first, then loads, then ticks the current scene,
 * which is also what a tap does.
 */
#include "tests/support/GameWorld.h"

#include <unistd.h>

#include "core/EventManager.h"
#include "core/GlobalObjectManager.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "engine/SoundEffects.h"
#include "game/AdvertPacing.h"
#include "game/DailySignIn.h"
#include "game/MenuQueue.h"
#include "game/RunLedger.h"
#include "game/OfflineEarningTimer.h"
#include "login/LoginManager.h"
#include "scene/GameScene.h"
#include "sdk/NimboSDKCallback.h"
#include "sdk/NimboSDKInterface.h"
#include "sdk/SDKManager.h"
#include "sdk/TimerTool.h"
#include "shop/ShopManager.h"
#include "ui/PrivacyPolicyTool.h"
#include "ui/TextPrompt.h"

namespace testsupport {

void ResetWorld() {
    ResetWorldState();
    // Has to follow ResetWorldState, which resets NimboSDKInterface too and would undo the choice.
    NimboSDKInterface::UseDefault();  // log lines only, no complaint about a missing activity
}

void ResetWorldState() {
    // The scene goes before the singletons below, because a component's OnDestroy may still call
    // them, as one that removes its listener from EventManager does.
    eng::Scene::ResetForTests();
    eng::Application::ResetForTests();
    eng::PlayerPrefs::Install(eng::MakeMemoryPrefsStore());
    NimboSDKInterface::ResetForTests();
    NimboSDKCallback::ResetForTests();
    SDKManager::ResetForTests();
    TimerTool::ResetForTests();  // its advert flags live as long as the process
    // The event bus and the client channel outlive scenes; their listeners died with the scene.
    EventManager::ResetForTests();
    GlobalObjectManager::Release();
    eng::EventSystem::Reset();
    eng::Input::ResetForTests();
    eng::Time::ResetForTests();
    eng::Tweens::Reset();
    eng::Handheld::ResetForTests();
    OfflineEarningTimer::ResetForTests();
    DailySignIn::ResetForTests();
    AdvertPacing::ResetForTests();
    menu::ResetForTests();
    runledger::ResetForTests();
    eng::SoundEffects::ResetForTests();
    DailySignIn::SetEnabled(false);  // the suites of the sign-in switch it on
    economy::ResetForTests();
    // A fixed seed makes each test draw the same random sequence, whatever ran before it.
    eng::Random::InitState(20240611);
    eng::Platform::Set(eng::PlatformKind::Desktop);
    eng::Screen::SetSize(1080, 1920);
    // These pointers refer to components of the scene dropped above. Left set they would dangle,
    // and a test's check that Instance is not null would pass without a new scene.
    GameManager::_gameManager = nullptr;
    ShopManager::Instance = nullptr;
    LoginManager::Instance = nullptr;
    TextPrompt::Instance = nullptr;
    PrivacyPolicyTool::PrivacyPolicyContent.clear();
    PrivacyPolicyTool::UserAgreementContent.clear();
    PrivacyPolicyTool::PrivacyPolicyHeight = 0;
    PrivacyPolicyTool::UserAgreementHeight = 0;
}

void LoadGame() {
    eng::Scene& world = eng::Scene::Current();
    // The scene must be registered before it can be loaded by name. No frame runs here; the caller
    // ticks.
    scene::RegisterGameScene(world);
    world.LoadScene(scene::kGameScene);
}

bool Tap(const eng::GameObject& object) {
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // press moves or destroys the object. True means the tap was sent, not that anything reacted.
    const auto point = eng::EventSystem::ScreenCenter(object);
    if (!point) return false;
    eng::Scene& world = eng::Scene::Current();
    eng::Input::PointerDown(*point);
    world.Tick();
    eng::Input::PointerUp(*point);
    world.Tick();
    return true;
}

bool Tap(const std::string& path) {
    const eng::GameObject* object = eng::Scene::Current().Find(path);
    return object && Tap(*object);
}

std::filesystem::path SourceAssets() { return SKIMBALL_ASSETS_DIR; }

std::filesystem::path CopyAssets(const std::string& tag) {
    namespace fs = std::filesystem;
    // Tag "shop" in process 4711 gives skimball_shop_4711. A second call with the same tag in that
    // process deletes the first copy.
    const fs::path dir = fs::temp_directory_path() / ("skimball_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SourceAssets() / "resources", dir / "resources", fs::copy_options::recursive);
    fs::copy(SourceAssets() / "package", dir / "package", fs::copy_options::recursive);
    // Resources stay on the copy after the return, and ResetWorldState does not call SetRoot, so
    // the caller points them back to SourceAssets() and deletes the directory.
    eng::Resources::SetRoot(dir);
    return dir;
}

}  // namespace testsupport
