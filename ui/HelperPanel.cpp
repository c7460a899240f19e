/*
 * Finds the help button, the return button and the panel, then uses one click handler to open and
 * close that panel. Awake collects all three parts before it adds a listener, and OnClickBtn
 * compares the clicked button with the stored handles to choose the action.
 */
#include "ui/HelperPanel.h"

#include <string>

#include "engine/Log.h"
#include "sdk/Version.h"

namespace {

// The path is relative to root; a missing child and a child without a button both give null and
// one log line.
eng::Button* ButtonAt(eng::Transform& root, const char* path) {
    auto* child = root.Find(path);
    auto* button = child ? child->gameObject().GetComponent<eng::Button>() : nullptr;
    if (!button) eng::Log::Error(std::string("help panel: no button at \"") + path + "\"");
    return button;
}

}  // namespace

void HelperPanel::Awake() {
    if (!Version::IsOppo() && !Version::IsVivo()) {
        gameObject().SetActive(false);
        return;
    }
    auto* help = ButtonAt(transform(), "BtnHelp");
    if (!help) return;
    m_btnHelp = help->handle<eng::Button>();
    auto* back = ButtonAt(transform(), "Panel/Image/BtnReturn");
    if (!back) return;
    m_btnReturn = back->handle<eng::Button>();
    auto* panel = transform().Find("Panel");
    if (!panel) {
        eng::Log::Error("help panel: no \"Panel\"");
        return;
    }
    m_objPanel = panel->gameObject().handle();
    // Reached only with all parts found, so the help button cannot open a panel whose return
    // button is missing.
    help->onClick.AddListener(*this, [this] { OnClickBtn(m_btnHelp.get()); });
    back->onClick.AddListener(*this, [this] { OnClickBtn(m_btnReturn.get()); });
    m_objPanel->SetActive(false);
}

void HelperPanel::OnClickBtn(const eng::Button* btn) {
    // A null btn would equal the get() of an empty handle and be taken for that button.
    if (!btn || !m_objPanel) return;
    if (btn == m_btnHelp.get())
        m_objPanel->SetActive(true);
    else if (btn == m_btnReturn.get())
        m_objPanel->SetActive(false);
}
