#include "game/EvaluationPanel.h"

#include "engine/GameObject.h"

void EvaluationPanel::Start() {
    // There is no store page to send the player to yet.
    if (EvaluationBtn) EvaluationBtn->onClick.AddListener(*this, [] {});
    if (CloseBtn) CloseBtn->onClick.AddListener(*this, [this] { CloseEvaluation(); });
}

void EvaluationPanel::CloseEvaluation() { gameObject().SetActive(false); }
