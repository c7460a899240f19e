#pragma once
// The player's ball. While a run is under way it flies forward at a constant speed, steered
// sideways and upwards by the joystick, and sinks unless steered up; it tells low flight over the
// marked zones from free flight, pays gold for each stretch flown and each ring passed, and ends
// the run at the finish, on an obstacle or in a fall. It writes its position directly; the physics
// only reports contacts.
#include <any>
#include <vector>

#include "engine/Component.h"
#include "engine/FloatingText.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/ui/Joystick.h"
#include "game/Economy.h"

class GameManager;
class TerrainManager;

class PlayerController : public eng::Component {
public:
    // Set in the scene.
    eng::Handle<eng::GameObject> Particle;
    eng::Handle<eng::GameObject> model;
    float inputsmoothness = 0;  // world units per second at full deflection
    eng::Handle<eng::Joystick> leftController;

    eng::Handle<eng::FloatingTextHost> HUDRoot;
    eng::Handle<GameManager> manager;
    float speed = 29;
    bool isAffixed = false;
    float skinBaseGold = 10;
    float affixedDis = 0;
    float unAffixedDis = 0;
    float tempX = 0;
    float tempY = 0;
    float _value = 0;  // distance since the last award of either kind

    // World bounds of the ball.
    static constexpr float kMinX = -248, kMaxX = 270, kMaxY = 200;
    static constexpr float kSinkPerFrame = 0.06f;
    static constexpr float kAwardStretch = 30;
    static constexpr double kGoldZoneSoundGap = 0.5;  // seconds between two gold-zone chimes
    // After the steering keys are let go, a full deflection settles this fast on the one that
    // holds the height (the pointer's deflection is kept as it was).
    static constexpr float kKeyEaseSeconds = 0.1f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnCollisionEnter(eng::Collider& other) override;

    // "skin_change" listener; param holds a SkinSerial.
    void ChangeSkinGold(const std::any& param);
    void ShowText(int _score);
    eng::Routine SlowSpeed();
    // The upward deflection whose climb cancels the sink: the ball keeps its height.
    float HoldDeflection() const;

private:
    GameManager* Manager() const;
    void PlayingStep(GameManager& gm);
    // The stored forward bonus per step, or 0 when it lies outside what keeps the ball going
    // forward piece by piece: from 0 to the shortest piece of the laid track.
    int ReadBonus();
    void StopListening();
    void EaseKeysToHold();
    static void VibrateIfOn();

    bool wasAffixed_ = false;
    bool keySteered_ = false;  // the last deflection held came from the keys, not a drag
    double goldZoneSoundAt_ = -1e9;
    economy::GoldText coinsText_;
    // The stored speed bonus, read again only when the store changes.
    unsigned long bonusReadAt_ = 0;
    int bonus_ = 0;
    eng::Handle<TerrainManager> track_;
};
