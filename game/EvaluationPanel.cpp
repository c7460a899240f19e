/*
 * Shows the rating panel through the menu's queue instead of at once. Ask finds the panel and
 * offers it, the queue runs the callback at its turn, and closing or hiding it is reported back to
 * the queue.
 */
#include "game/EvaluationPanel.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/MenuQueue.h"

void EvaluationPanel::Start() {
    // There is no store page to send the player to yet.
    if (EvaluationBtn) EvaluationBtn->onClick.AddListener(*this, [] {});
    if (CloseBtn) CloseBtn->onClick.AddListener(*this, [this] { CloseEvaluation(); });
}

void EvaluationPanel::CloseEvaluation() {
    gameObject().SetActive(false);
    menu::Closed(MenuPanel::Rating);
}

void EvaluationPanel::Ask(eng::Handle<eng::GameObject>& evaluation, bool show) {
    eng::Log::Debug(show ? "True" : "False");
    if (!evaluation)
        if (auto* panel = eng::Scene::Current().Find("Canvas/EvaluationPanel")) evaluation = panel->handle();
    // The lookup above writes into the caller's own handle, so later calls skip the search.
    if (!evaluation) {
        eng::Log::Error("no rating panel at Canvas/EvaluationPanel");
        return;
    }
    eng::Log::Debug("evaluation: " + evaluation->name());
    if (!show) {
        evaluation->SetActive(false);
        menu::Closed(MenuPanel::Rating);
        return;
    }
    // Its turn comes after the panels before it in the menu's order.
    menu::Offer(MenuPanel::Rating, [panel = evaluation] {
        // The panel may be destroyed while it waits; its turn is then reported closed, since
        // nothing will show.
        if (!panel) {
            menu::Closed(MenuPanel::Rating);
            return;
        }
        panel->SetActive(true);
        panel->transform().SetAsLastSibling();
    });
}
