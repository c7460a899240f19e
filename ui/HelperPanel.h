#pragma once
// The help button and its panel, on the two channels that have one; elsewhere the whole object
// switches itself off at creation.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Widgets.h"

class HelperPanel : public eng::Component {
public:
    eng::Handle<eng::Button> m_btnHelp;       // "BtnHelp"
    eng::Handle<eng::Button> m_btnReturn;     // "Panel/Image/BtnReturn"
    eng::Handle<eng::GameObject> m_objPanel;  // "Panel"

    void Awake() override;
    void OnClickBtn(const eng::Button* btn);
};
