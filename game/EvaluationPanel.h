#pragma once
// The rating panel: a rate button that opens nothing and a close button.
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class EvaluationPanel : public eng::Component {
public:
    eng::Handle<eng::Button> EvaluationBtn, CloseBtn;

    void Start() override;
    void CloseEvaluation();
    void ShowEvaluationBtn() {}
};
