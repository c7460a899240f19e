#pragma once
// The rating panel: a rate button that opens nothing and a close button.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class EvaluationPanel : public eng::Component {
public:
    eng::Handle<eng::Button> EvaluationBtn, CloseBtn;

    void Start() override;
    void CloseEvaluation();
    // The controller's request: shown when its turn in the menu's queue comes, or hidden. An unset
    // panel is looked up at "Canvas/EvaluationPanel".
    static void Ask(eng::Handle<eng::GameObject>& panel, bool show);
    void ShowEvaluationBtn() {}
};
