/*
 * Hooks the game scene to the flow: displays and settlement run as listeners to its changes, and a
 * step in each frame settles a loss and lets the next menu panel show. Run has to be called before
 * the first move, because earlier changes are not replayed.
 */
#include "game/FlowFollowers.h"

#include "core/SceneObjectExtension.h"
#include "engine/Input.h"
#include "engine/PrefsStore.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/AdvertPacing.h"
#include "game/AdvertTable.h"
#include "game/GameManager.h"
#include "game/MenuQueue.h"
#include "login/LoginManager.h"
#include "sdk/NimboSDKCallback.h"
#include "ui/ClientEventPanel.h"

namespace followers {

void Run(GameManager& gm) {
    gm.flow.OnEnter([&gm](const GameFlow::Change& c) {
        switch (c.move) {
            case GameFlow::Move::Play:
                Show(gm.MenuUI, false);
                Show(gm.HUdUI, true);
                if (eng::PlayerPrefs::GetInt("Music", 1) == 1 && gm.bgMusic) gm.bgMusic->Play();
                break;
            case GameFlow::Move::Win:
                gm.ShowWinUI(0);
                gm.RecordWin();
                break;
            case GameFlow::Move::Lose:
                gm.ShowGameOver(0);
                break;
            case GameFlow::Move::Collect:
                break;
        }
    });
}

void Login(GameManager& gm) {
    LoginManager* login = LoginManager::Instance;
    if (!login || !login->login) return;
    // The login panel shows once per launch.
    if (eng::PlayerPrefs::GetInt(economy::kFlyGaming, -1) == 1) {
        login->login->SetActive(false);
        return;
    }
    // A login panel already up never went through an offer, so the queue is told of it here.
    if (login->login->activeSelf()) gm.flow.panels.Opened(MenuPanel::Login);
    // A handle is captured, not the reference, so a confirmation after the controller is gone does
    // nothing.
    login->onConfirmed = [self = gm.handle<GameManager>()] {
        GameManager* game = self.get();
        if (!game) return;
        game->PlayerName = eng::PlayerPrefs::GetString(economy::kPlayerName, "");
        adverts::At(adverts::Moment::LoginDone);
        menu::Closed(MenuPanel::Login);
    };
}

void Launch(GameManager& gm) {
    if (NimboSDKCallback::InitCallback()->IsLogin) return;
    // The routine captures nothing, so it holds no reference to the controller across the wait.
    gm.StartCoroutine([]() -> eng::Routine {
        co_await eng::WaitForSeconds{2};
        adverts::At(adverts::Moment::Launch);
    }());
}

void Frame(GameManager& gm) {
    // Comes before StepPanels, which needs begun() to be true; in the other order no panel could
    // show in the scene's first frame.
    gm.flow.BeginFrame();
    StepPanels(gm);
    if (gm.gameState == GameState::Menu && eng::Input::GetMouseButtonDown(0))
        AdvertPacing::Tapped(eng::Time::realtimeSinceStartup());
}

void StepPanels(GameManager& gm) {
    gm.flow.panels.Step(gm.flow.begun() && gm.gameState == GameState::Menu && !ClientEventPanel::AnyOpen());
}

}  // namespace followers
