/*
 * Fills a policy or agreement panel each time it is shown: the panel moves to the front, its label
 * gets the text, and the label and its parent are sized to that text. The subclasses supply text
 * and height from PrivacyPolicyTool's static fields, read anew at each showing, so a later load
 * appears the next time the panel opens.
 */
#include "ui/PolicyPanels.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "ui/PrivacyPolicyTool.h"

void PolicyTextPanel::show() {
    eng::Log::Debug("show");
    // Asked for by the player, so over whatever is up (the login panel, from the consent step).
    transform().SetAsLastSibling();
    auto* object = gameObject().scene().Find(content_);
    auto* label = object ? object->GetComponent<eng::Label>() : nullptr;
    auto* rect = object ? object->GetComponent<eng::RectTransform>() : nullptr;
    if (!label || !rect) {
        eng::Log::Error("panel " + gameObject().name() + ": no text label \"" + content_ + "\"");
        return;
    }
    label->text = Text();
    // The heights belong to the texts; nothing measures them.
    const float height = static_cast<float>(Height());
    // Label and parent get the same height, so the container is as tall as its text: after
    // LoadVarloContent succeeds, the privacy policy makes both 18100.
    rect->sizeDelta = {524, height};
    if (auto* parent = object->parent())
        if (auto* parentRect = parent->GetComponent<eng::RectTransform>()) parentRect->sizeDelta = {0, height};
    // This override does not call the base show, so it has to wire the close button itself.
    WireClose();
}

const std::string& UiCanvas_PrivacyPolicy::Text() const { return PrivacyPolicyTool::PrivacyPolicyContent; }
int UiCanvas_PrivacyPolicy::Height() const { return PrivacyPolicyTool::PrivacyPolicyHeight; }

const std::string& UiCanvas_UserAgreement::Text() const { return PrivacyPolicyTool::UserAgreementContent; }
int UiCanvas_UserAgreement::Height() const { return PrivacyPolicyTool::UserAgreementHeight; }
