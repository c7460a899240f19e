#pragma once
// The one controller of the game scene: game state, the player's economy in the preference store,
// the gold formatting, the menu tabs and purchases, the settlement of a run.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/Economy.h"
#include "game/GameFlow.h"
#include "game/RunRecord.h"

class AwardValue;
class UIInfoModule;
class Achievement;
struct AwardLevel;

// The run record (distances and rings) is the ball's to write; the phase is the flow's.
class GameManager : public eng::Component, public RunRecord {
public:
    static GameManager* _gameManager;
    static constexpr int MAX_LEVEL = economy::kMaxLevel;

    // The one door of the phase: the play button, the ball's reports and the collects go through it.
    GameFlow flow;
    const GameState& gameState = flow.phase();

    // Wired by the scene.
    eng::Handle<eng::GameObject> mCanvas;
    eng::Handle<eng::AudioSource> bgMusic;
    eng::Handle<eng::Label> TotalCoin;
    eng::Handle<eng::Image> EarningButtonImg, SettingImg, GoldImg, SpeedImg;
    eng::Handle<eng::GameObject> evaluation, SettingPage, MenuUI, HUdUI, GameWinUI, GameOverUI;
    eng::Handle<eng::GameObject> CoinEarnedAfterGameOver, Particleobj, OverCollectx2Btn, WinCollectx2Btn;
    eng::Handle<eng::Label> EarnedMoney, DoubleEarnedMoney, ActualCoinText;
    eng::Handle<eng::Label> EarnedMoneyWin, DoubleEarnedMoneyWin, ActualCoinWinText;
    eng::Handle<eng::GameObject> coinafterfinish;
    eng::Handle<eng::Label> Coins;
    std::vector<eng::Handle<UIInfoModule>> uIInfoModules;
    std::vector<eng::Handle<Achievement>> achievements;
    std::vector<std::string> speedSprites, goldSprites, earnSprites, settingSprites;  // [0] selected, [1] not
    eng::Handle<eng::Label> affixedMutliTxt, affixedGoldTxt;

    // Filled by code.
    int CurrentCollectedCoin = 0;
    std::map<ModuleType, eng::Handle<UIInfoModule>> moduleDict;
    eng::Handle<AwardValue> awardVal;
    std::string PlayerName;

    // Engine steps.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Preferences and gold.
    void SetPrefs(std::string_view _key, int value);
    int GetPrefs(std::string_view _key, int defaultValue);
    int GetCoin();
    void SetCoin(int _value);
    int GetLevel();
    void SetLevel(int _level);
    static std::string GetValueStr(int _value);

    // Menu and modules.
    void PlayButton();
    void SpeedButton();
    void GoldButton();
    void EarningButton();
    void SettingButton();
    void BuySpeeding();
    void BuyMaxSpeed() {}
    void BuyGoldEarn();
    void BuyEarning();
    // The tab and the purchase of any module; the operations above forward here.
    void SelectModule(ModuleType type);
    void Buy(ModuleType type);
    float CalculateSpeedUp();
    int CalculateGetGold();
    int CalaculateCostCoin(int _level);

    // Settlement.
    void goldAccount(float _skinBaseGold, int _t);
    void ShowWinUI(float _skinBaseGold);
    void ShowWinCollect();
    void ShowGameOver(float _skinBaseGold);
    eng::Routine ActDeact(eng::Handle<eng::GameObject> obj, float delay, bool state);
    // At the finish: the race level and the run's gold as unpaid, in one write group.
    void RecordWin();
    // A run a kill left uncollected on its win or loss panel is paid at the next start.
    void PayUnpaidRun();
    void CollectCoinAfterWin();
    void CollectDoubleCoinAfterWin();
    void CollectCoinAfterOver();
    void CollectDoubleCoinAfterOver();

    // Rating prompt; param is a bool.
    void evaluationHandle(const std::any& param);

private:
    // The module shown, or none for the settings page.
    void SelectTab(const economy::ModuleInfo* shown);
    // The shown tab's affordability look, by CalaculateCostCoin; run again whenever the gold moves.
    void CheckAffordable(ModuleType type);
    // The award table of a module; the built-in rows while the tables are missing.
    const std::vector<AwardLevel>& Table(ModuleType type) const;
    // Shared with the reward callback, which may outlive this controller: true once the run is paid.
    std::shared_ptr<bool> collected_ = std::make_shared<bool>(false);
    int run_ = 0;  // the ended run's number, which a late reward names
    void Collect(int amount, bool win, bool video);
    void DoubleCollect(bool win);
    // The gold texts set every frame, formatted again only when their amounts change.
    economy::GoldText runText_, twiceText_, coinText_;
    // The module tab on show, and the gold its buy button's look was last decided for.
    std::optional<ModuleType> shownTab_;
    int checkedCoin_ = 0;
};
