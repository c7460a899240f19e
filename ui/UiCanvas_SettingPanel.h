#pragma once
// The settings panel: shown by OpenSettingPanel, hidden by "CloseButton_SettingPanel".
#include "ui/ClientEventPanel.h"

class UiCanvas_SettingPanel : public ClientEventPanel {
public:
    UiCanvas_SettingPanel() : ClientEventPanel(ClientEventType::OpenSettingPanel, "CloseButton_SettingPanel") {}
};
