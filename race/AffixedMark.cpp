/*
 * Polls the game state and the ball each frame, rewrites the mark's text when the multiplier
 * changes, and shows or hides label and plate by their alpha alone.
 */
#include "race/AffixedMark.h"

#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "game/Economy.h"
#include "game/GameManager.h"
#include "race/PlayerController.h"

std::string AffixedMark::Text(int mutli) { return std::string(kMark) + " x" + std::to_string(mutli); }

void AffixedMark::Start() {
    if (!ball)
        if (auto* found = eng::Scene::Current().Find("Player"))
            if (auto* pc = found->GetComponent<PlayerController>()) ball = pc->handle<PlayerController>();
    Show(false);
}

void AffixedMark::Update() {
    const GameManager* game = GameManager::_gameManager;
    const PlayerController* pc = ball.get();
    const bool on = game && pc && game->gameState == GameState::Playing && pc->isAffixed;
    if (on) {
        // The multiplier of the affixed stretch (the speed-up module's row), read as the ball reads it.
        const AwardValue* award = game->awardVal.get();
        const int mutli = award ? economy::Mutli(award->affixedGolds, economy::Level(ModuleType::SpeedUp)) : 1;
        // Without a label shownMutli_ stays as it is, so the text is still written once a label is
        // there.
        if (mutli != shownMutli_ && label) {
            label->text = Text(mutli);
            shownMutli_ = mutli;
        }
    }
    Show(on);
}

void AffixedMark::Show(bool on) {
    // Alpha is written only when the state flips, so the call made each frame usually ends here.
    if (on == showing_) return;
    showing_ = on;
    if (label) label->color.a = on ? 1 : 0;
    if (plate) plate->color.a = on ? 0.75f : 0;
}
