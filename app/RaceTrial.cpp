#include "app/RaceTrial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "race/Pilot.h"
#include "race/TerrainManager.h"
#include "scene/GameScene.h"
#include "scene/LevelList.h"

namespace app {

namespace {

constexpr int kMaxFrames = 60 * 300;  // a run still going after five minutes is stuck

// Presses, moves and lets go of the primary pointer on the joystick as the hand says.
class Thumb {
public:
    explicit Thumb(eng::Scene& scene) {
        auto* stick = scene.FindObjectOfType<eng::Joystick>();
        auto* rect = stick ? stick->gameObject().GetComponent<eng::RectTransform>() : nullptr;
        auto* canvas = rect ? rect->canvas() : nullptr;
        const auto centre = stick ? eng::EventSystem::ScreenCenter(stick->gameObject()) : std::nullopt;
        if (!canvas || !centre) {
            eng::Log::Error("trial: no joystick on screen; the run is flown hands off");
            return;
        }
        centre_ = *centre;
        reach_ = stick->radius * canvas->scaleFactor();
        usable_ = true;
    }
    void Hold(std::optional<eng::Vec2> d) {
        if (!usable_) return;
        if (!d) {
            if (down_) eng::Input::PointerUp(at_);
            down_ = false;
            return;
        }
        if (!down_) {
            at_ = centre_;
            eng::Input::PointerDown(at_);
            down_ = true;
            return;
        }
        // Screen y runs down, the stick's y up.
        at_ = {centre_.x + d->x * reach_, centre_.y - d->y * reach_};
        eng::Input::PointerMove(at_);
    }

private:
    bool usable_ = false, down_ = false;
    eng::Vec2 centre_{}, at_{};
    float reach_ = 0;
};

}  // namespace

double MeanPlaceFactor(int gold) {
    // The rivals' range of the ranking: from gold - 800 (at least 150) to below gold + 1500.
    const double low = std::max(static_cast<double>(gold) - 800, 150.0), high = static_cast<double>(gold) + 1500;
    const double below = high > low ? std::clamp((gold - low) / (high - low), 0.0, 1.0) : 0;
    const double above = 1 - below;
    const double first = std::pow(below, 7), second = 7 * std::pow(below, 6) * above,
                 third = 21 * std::pow(below, 5) * above * above;
    return 10 * first + 5 * second + 2 * third + (1 - first - second - third);
}

std::vector<TrialTier> TrialTiers() {
    const scene::LevelList list = scene::LevelList::Load();
    std::vector<TrialTier> out;
    for (size_t i = 0; i < list.tiers().size(); ++i) {
        const scene::Tier& tier = list.tiers()[i];
        std::string error;
        const auto data = scene::LoadTier(tier, error);
        if (!data) {
            eng::Log::Error("trial: tier " + std::to_string(i + 1) + " unusable (" + error + "); left out");
            continue;
        }
        out.push_back(
            {tier.name, tier.firstLevel, static_cast<int>(data->orders.infos.size()), static_cast<int>(i) + 1});
    }
    return out;
}

TrialResult PlayTrial(eng::Scene& scene, const TrialTier& tier, int order, const TrialHand& hand, uint32_t seed) {
    eng::Random::InitState(seed);
    eng::PlayerPrefs::SetInt("fly_gaming", 1);  // the name was confirmed: no login panel
    eng::PlayerPrefs::SetInt(PrefsKey::SWITCH_TERRAIN, 0);
    eng::PlayerPrefs::SetInt(PrefsKey::LEVEL_NUM, tier.level);
    // Offline gold waiting would put its modal bar over the menu, and the pilot's thumb on it:
    // every run of a store that was away a while fell at the first bend.
    eng::PlayerPrefs::DeleteKey(economy::kOfflineLeftAt);
    eng::PlayerPrefs::SetInt(economy::kOfflineGold, 0);
    // The tier and its arrangement (0: as the scene places it), pieces and moving obstacles alike.
    scene::SetLevelPick({tier.number, order > 0 ? std::optional<int>(order) : std::nullopt});
    scene.LoadScene(scene::kGameScene);
    scene.Tick();  // every start has run: the pieces are laid
    scene::SetLevelPick({});
    TrialResult out;
    GameManager* gm = GameManager::_gameManager;
    if (!gm) {
        eng::Log::Error("trial: no game controller in the scene");
        return out;
    }
    gm->PlayButton();
    Thumb thumb(scene);
    int frame = 0;
    int lastGold = 0;
    while (gm->gameState == GameState::Playing && frame < kMaxFrames) {
        thumb.Hold(hand(frame));
        lastGold = gm->CurrentCollectedCoin;
        scene.Tick();
        ++frame;
        gm = GameManager::_gameManager;
        if (!gm) return out;
    }
    thumb.Hold(std::nullopt);
    out.stuck = gm->gameState == GameState::Playing;
    if (auto* ball = scene.Find("Player")) {
        out.end = ball->transform().position();
        // A fall lays the ball on the ground, its centre a radius up; a crash leaves it where it hit.
        out.fell = !out.won && !out.stuck && out.end.y == 0.5f * std::fabs(ball->transform().lossyScale().y);
    }
    // The finish leaves the run at none; a crash or a fall passes through gameOver.
    out.won = gm->gameState == GameState::none && gm->GetLevel() > tier.level;
    out.seconds = static_cast<float>(frame) / 60;
    out.rings = gm->annulusCount;
    out.affixed = gm->affixedDis;
    out.runGold = out.won ? lastGold : gm->CurrentCollectedCoin;
    out.gold = gm->CurrentCollectedCoin;
    out.expectedGold = out.won ? out.runGold * MeanPlaceFactor(out.runGold) : out.gold;
    scene.Tick();  // the ball settles the end (gameOver becomes none)
    return out;
}

TrialHand PilotHand(eng::Scene& scene, const PilotSkill& skill, uint64_t seed) {
    auto pilot = std::make_shared<Pilot>(scene, skill, seed);
    return [pilot](int) -> std::optional<eng::Vec2> { return pilot->Steer(); };
}

std::string StillStrategy::Name() const {
    char buf[96];
    const float amount = drag.Length();
    const float degrees = amount > 0 ? std::atan2(drag.y, drag.x) * 57.29578f : 0;
    std::snprintf(buf, sizeof buf, "drag %.2f at %.0f deg, held %.1f s", amount, degrees, holdSeconds);
    return buf;
}

TrialHand StillHand(const StillStrategy& s) {
    const int release = 1 + static_cast<int>(std::lround(s.holdSeconds * 60));
    return [s, release](int frame) -> std::optional<eng::Vec2> {
        if (frame >= release) return std::nullopt;
        return s.drag;
    };
}

std::vector<StillStrategy> StillGrid(int directions, const std::vector<float>& amounts,
                                     const std::vector<float>& holds) {
    std::vector<StillStrategy> out;
    for (float hold : holds) {
        out.push_back({{0, 0}, hold});
        for (int d = 0; d < directions; ++d) {
            const float a = 6.2831853f * static_cast<float>(d) / static_cast<float>(directions);
            for (float amount : amounts) out.push_back({{amount * std::cos(a), amount * std::sin(a)}, hold});
        }
    }
    return out;
}

}  // namespace app
