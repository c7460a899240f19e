/*
 * Moves the ball each frame while a run is under way and turns what it touches into speed, points
 * and the end of the run. Update clamps the position, hands over to PlayingStep during play, then
 * looks for a fall. PlayingStep reads the stick into tempX and tempY, steps the position and
 * measures stretches. The trigger callbacks set isAffixed, which decides which of the two
 * stretches the next step lengthens and which points a ring adds to. Finish, crash and fall each
 * go through the manager's flow, and its answer decides whether the ball reacts.
 */
#include "race/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/EventHandlerDelegate.h"
#include "core/EventManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/GoldMath.h"
#include "race/CameraController.h"
#include "race/TerrainManager.h"
#include "game/SkinSerial.h"

namespace {

constexpr const char* kSkinChange = "skin_change";

// A substring test, case-sensitive, so an object named "Point (3)" still counts as a "Point".
bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

void PlayerController::Awake() {
    EventManager::Instance().AddEventListener(kSkinChange,
                                              EventHandlerDelegate::Bind(this, &PlayerController::ChangeSkinGold));
}

void PlayerController::Start() {
    if (auto* host = gameObject().scene().FindObjectOfType<eng::FloatingTextHost>())
        HUDRoot = host->handle<eng::FloatingTextHost>();
    // Replaces the field's initial 29; a skin change heard after this sets the skin's own speed.
    speed = 25;
    if (GameManager::_gameManager) manager = GameManager::_gameManager->handle<GameManager>();
}

void PlayerController::OnDestroy() {
    // A scene torn down mid-run must not leave the bus calling a dead ball.
    StopListening();
}

// Falls back on the global manager when the handle gives nothing. The result can still be null, so
// callers check it.
GameManager* PlayerController::Manager() const {
    if (auto* gm = manager.get()) return gm;
    return GameManager::_gameManager;
}

// Removal is given a newly bound delegate, so it must name the same object and method as the one
// in Awake.
void PlayerController::StopListening() {
    EventManager::Instance().RemoveEventListener(kSkinChange,
                                                 EventHandlerDelegate::Bind(this, &PlayerController::ChangeSkinGold));
}

void PlayerController::VibrateIfOn() {
    // Vibration has to be switched on: an unset "Shock" reads as 0.
    if (eng::PlayerPrefs::GetInt("Shock", 0) == 1) eng::Handheld::Vibrate();
}

void PlayerController::ChangeSkinGold(const std::any& param) {
    // The pointer form of any_cast gives null on another type instead of throwing. The type must
    // match exactly: a std::any holding a pointer to a SkinSerial would be refused too.
    const auto* skin = std::any_cast<SkinSerial>(&param);
    if (!skin) {
        eng::Log::Error("skin_change without a skin record; ignored");
        return;
    }
    // Gold and speed are taken before the model is looked at, so they apply even when there is no
    // renderer to carry the texture.
    skinBaseGold = static_cast<float>(skin->awardGold);
    speed = static_cast<float>(skin->speed);
    if (auto* m = model.get())
        if (auto* r = m->GetComponent<eng::Renderer>(); r && r->material)
            r->material->SetTexture("_MainTex", skin->texture);
}

void PlayerController::Update() {
    eng::Transform& t = transform();
    // Bounds, each axis read afresh.
    if (eng::Vec3 p = t.position(); p.x <= kMinX) t.SetPosition({kMinX, p.y, p.z});
    if (eng::Vec3 p = t.position(); p.x >= kMaxX) t.SetPosition({kMaxX, p.y, p.z});
    // Height is capped only at the top. Below 0 is not clamped here, because that is how the fall
    // further down is recognised.
    if (eng::Vec3 p = t.position(); p.y >= kMaxY) t.SetPosition({p.x, kMaxY, p.z});

    GameManager* gm = Manager();
    if (!gm) return;
    // A loss turns into none at the start of the next frame; the flow settles that.
    switch (gm->gameState) {
        case GameState::Menu:
            t.SetLocalEulerAngles({0, 0, 0});
            break;
        case GameState::Playing:
            PlayingStep(*gm);
            break;
        case GameState::gameOver:
        case GameState::none:
            break;
    }

    if (t.position().y < 0 && (gm->gameState == GameState::Menu || gm->gameState == GameState::Playing)) {
        // The fall ends the run with the ball lying on the ground, not sunk into it.
        const eng::Vec3 p = t.position();
        // The centre rests half the ball's height above the ground: a y scale of 2 puts it at 1.
        // Being above 0 again, it also fails the fall test on the next frame.
        t.SetPosition({p.x, 0.5f * std::fabs(t.lossyScale().y), p.z});
        StopListening();
        GameSounds::Play(GameSound::Fall);
        // The sound plays either way, but the phone shakes only if the flow accepts the fall as
        // the end of the run.
        if (gm->flow.Fall()) VibrateIfOn();
    }
}

void PlayerController::PlayingStep(GameManager& gm) {
    eng::Transform& t = transform();
    // Set anew each frame, so the roll added below starts from the same pose instead of piling up.
    // Full deflection to the right rolls the ball by -15 degrees.
    t.SetEulerAngles({90, 0, 0});

    // A press adds to the last deflection, a hold replaces it, a release keeps it.
    const eng::Vec2 stick = leftController ? leftController->Direction() : eng::Vec2{};
    if (eng::Input::GetMouseButtonDown(0)) {
        tempX += stick.x;
        tempY += stick.y;
    }
    if (eng::Input::GetMouseButton(0)) {
        tempX = stick.x;
        tempY = stick.y;
        // Remembers who steered last. Held without a pointer means keys, and only then does the
        // release ease the deflection; after a drag it stays as it was.
        keySteered_ = !eng::Input::pointerHeld();
    } else if (keySteered_) {
        EaseKeysToHold();
    }

    t.RotateWorld({0, 0, 1}, -15 * tempX);

    const float h = eng::Time::fixedDeltaTime();
    // The store's change counter saves looking up and checking the bonus every frame.
    if (bonusReadAt_ != eng::PlayerPrefs::changes()) {
        bonus_ = ReadBonus();
        bonusReadAt_ = eng::PlayerPrefs::changes();
    }
    // The bonus is whole units per step, while speed is per second. With a step of 0.02 s, speed
    // 25 gives 0.5 units, and a bonus of 1 makes that 1.5.
    const float s = speed * h + static_cast<float>(bonus_);
    t.SetPosition(t.position() +
                  eng::Vec3{tempX * h * inputsmoothness, tempY * h * inputsmoothness - kSinkPerFrame, s});
    _value += s;
    // Dropping into a gold zone chimes; skimming along its edge does not chime on and on.
    if (isAffixed && !wasAffixed_ && eng::Time::time() - goldZoneSoundAt_ >= kGoldZoneSoundGap) {
        GameSounds::Play(GameSound::GoldZone);
        goldZoneSoundAt_ = eng::Time::time();
    }
    // Updated even when the chime was held back, so an entry within the gap stays silent for its
    // whole stay.
    wasAffixed_ = isAffixed;

    AwardValue* award = gm.awardVal.get();
    const int goldLevel = economy::Level(ModuleType::GoldEarn);
    const int speedLevel = economy::Level(ModuleType::SpeedUp);
    // Low and free flight each keep their own stretch, and changing over pauses one without
    // clearing it. _value runs through both. After 20 units low and 31 free, the free stretch pays
    // and the run's free distance gains all 51; another 10.5 low brings the low stretch to 30.5,
    // which pays and adds 10.5. Each unit is counted once.
    float& stretch = isAffixed ? affixedDis : unAffixedDis;
    stretch += s;
    if (stretch > kAwardStretch) {
        stretch = 0;
        RunRecord& run = gm;
        (isAffixed ? run.affixedDis : run.unAffixedDis) += _value;
        // Without the award table the distance is still booked and the stretch restarted; only the
        // text is left out.
        if (award)
            ShowText(economy::StretchGold(isAffixed, economy::Mutli(award->unAffixedGolds, goldLevel),
                                          economy::Mutli(award->affixedGolds, speedLevel), skinBaseGold));
        _value = 0;
    }

    gm.goldAccount(skinBaseGold, 30);
    if (auto* coins = gm.Coins.get()) coins->text = coinsText_.Of(gm.CurrentCollectedCoin);
}

// With pieces 120 and 200 long, a stored 120 is used and 121 gives 0. Before a track is found
// there is no upper limit and only negative values are refused; the search is repeated on the next
// read.
int PlayerController::ReadBonus() {
    const int stored = eng::PlayerPrefs::GetInt(PrefsKey::S, 0);
    // A step backwards never reaches the finish, one past a piece's length may leap what lies on
    // it; the piece lengths come from the track as laid.
    if (!track_)
        if (auto* laid = gameObject().scene().FindObjectOfType<TerrainManager>())
            track_ = laid->handle<TerrainManager>();
    std::optional<float> shortest;
    // Lengths of zero or less are passed over, since one of them would push the limit down to
    // nothing.
    if (const TerrainManager* track = track_.get())
        for (const float length : track->lengths)
            if (length > 0 && (!shortest || length < *shortest)) shortest = length;
    if (stored >= 0 && (!shortest || static_cast<float>(stored) <= *shortest)) return stored;
    static std::optional<int> said;  // one line per odd value, not one per run
    if (said != stored) {
        said = stored;
        eng::Log::Error("stored " + std::string(PrefsKey::S) + " = " + std::to_string(stored) +
                        (shortest ? " lies outside 0.." + std::to_string(static_cast<int>(*shortest)) : " is below 0") +
                        "; 0 is used");
    }
    return 0;
}

// Solves deflection * perFrame = sink. With a step of 0.02 s and inputsmoothness 40, perFrame is
// 0.8 and the answer 0.06 / 0.8 = 0.075. It is capped at full deflection when steering is too weak
// to cancel the sink, and is 0 when there is no steering to divide by.
float PlayerController::HoldDeflection() const {
    const float perFrame = eng::Time::fixedDeltaTime() * inputsmoothness;
    return perFrame > 0 ? std::min(1.0f, kSinkPerFrame / perFrame) : 0.0f;
}

void PlayerController::EaseKeysToHold() {
    // Keys are all or nothing: kept as they were at the release they would fly the ball into the
    // ceiling or the ground, so they settle on the deflection that holds the height instead.
    const float step = eng::Time::deltaTime() / kKeyEaseSeconds;
    // Moves by at most one step and lands exactly on the target. A frame of 0.02 s gives a step of
    // 0.2, so a full sideways deflection is gone after five frames.
    auto ease = [step](float from, float to) { return from + std::clamp(to - from, -step, step); };
    tempX = ease(tempX, 0);
    tempY = ease(tempY, HoldDeflection());
}

// Display only: no total changes here, and nothing appears once the run is no longer being played.
void PlayerController::ShowText(int _score) {
    const std::string text = GameManager::GetValueStr(_score);
    const GameManager* gm = Manager();
    auto* host = HUDRoot.get();
    if (!gm || gm->gameState != GameState::Playing || !host) return;
    eng::FloatingTextSpec spec;
    spec.text = "$ " + text;
    spec.color = eng::Color::Yellow();
    spec.size = 50;
    spec.fontSize = 70;
    spec.up = true;
    spec.delay = 0;
    spec.riseSpeed = static_cast<float>(eng::Random::Range(5, 10));
    spec.yAcceleration = 0.1f;
    spec.yScale = eng::Random::Range(1.0f, 1.1f);
    spec.yOffset = eng::Random::Range(-4.0f, -3.8f);
    spec.xOffset = eng::Random::Range(-0.5f, 0.5f);
    host->Show(spec, gameObject());
}

void PlayerController::OnTriggerStay(eng::Collider& other) {
    const GameManager* gm = Manager();
    if (!gm || gm->gameState != GameState::Playing) return;
    // Written anew by each contact reported, so with several triggers at once the last one
    // decides. Height counts as well: at y 5 or above, the ball is in free flight even inside a
    // zone.
    isAffixed = Has(other.tag(), "Obstacle") && transform().position().y < 5;
}

// Leaving any trigger clears the flag; if the ball is still low in a zone, the next stay report
// sets it again.
void PlayerController::OnTriggerExit(eng::Collider& /*other*/) { isAffixed = false; }

void PlayerController::OnTriggerEnter(eng::Collider& other) {
    const std::string& what = other.gameObject().name();
    GameManager* gm = Manager();

    if (Has(what, "Point")) {
        GameSounds::Play(GameSound::Ring);
        // Boosts add up: a second ring within the first one's time takes 25 to 45, and each
        // SlowSpeed later takes back its own 10.
        speed += 10;
        VibrateIfOn();
        if (auto* cam = CameraController::instance) {
            cam->Damping = 5;
            cam->OpenEffect();
        }
        if (auto* p = Particle.get()) p->SetActive(true);
        StartCoroutine(SlowSpeed());
        // From here a skin change can no longer overwrite speed, so the 10 taken off by SlowSpeed
        // still matches the 10 added above.
        StopListening();
        if (gm) {
            RunRecord& run = *gm;
            run.annulusCount = gold::Add(run.annulusCount, 1);
            // Stays 0 without the award table; the ring and its points are counted all the same.
            int amount = 0;
            if (AwardValue* award = gm->awardVal.get()) {
                const int speedLevel = economy::Level(ModuleType::SpeedUp);
                const int earnLevel = economy::Level(ModuleType::OffEarn);
                const int goldLevel = economy::Level(ModuleType::GoldEarn);
                amount = economy::RingGold(isAffixed, skinBaseGold, economy::Mutli(award->affixedGolds, speedLevel),
                                           economy::Mutli(award->annuluGolds, earnLevel),
                                           economy::Mutli(award->affixedGolds, goldLevel));
            }
            int& points = isAffixed ? run.affixed_annulus : run.unaffixed_annulus;
            points = gold::Add(points, economy::kRingPoints);
            ShowText(amount);
        }
        eng::Log::Debug("Point");
    }

    // The finish of a run already lost, or reached twice, is no win.
    if (Has(what, "Finish") && gm && gm->flow.Finish()) {
        StopListening();
        VibrateIfOn();
        eng::Log::Debug("游戏胜利");
    }
}

void PlayerController::OnCollisionEnter(eng::Collider& other) {
    // Zones and rocks share this tag. What tells them apart is the callback: a trigger contact
    // means low flight, a solid one means a crash.
    if (!Has(other.tag(), "Obstacle")) return;
    GameManager* gm = Manager();
    // A run ends once: the next rock of the same crash is only a bump.
    if (!gm || !gm->flow.Crash()) return;
    StopListening();
    GameSounds::Play(GameSound::Crash);
    VibrateIfOn();
    eng::Log::Debug("游戏结束");
}

// Ends the boost of one ring after about 1.5 seconds. The camera's damping climbs from 5 by 3 a
// second to roughly 9.5, then is set to 15. The speed is lowered by 10 rather than set to a value,
// which keeps overlapping boosts and the skin's own speed intact.
eng::Routine PlayerController::SlowSpeed() {
    float timer = 1.5f;
    do {
        const float dt = eng::Time::deltaTime();
        timer -= dt;
        if (auto* cam = CameraController::instance) cam->Damping += 3 * dt;
        co_await eng::NextFrame{};
    } while (timer > 0);
    if (auto* p = Particle.get()) p->SetActive(false);
    if (auto* cam = CameraController::instance) cam->Damping = 15;
    speed -= 10;
}
