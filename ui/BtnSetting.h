#pragma once
// The settings button: asks for the settings panel, and hides or shows itself on
// HidenSetingBtn / ShowSettingBtn.
#include <any>
#include <vector>

#include "core/ClientEventType.h"
#include "core/IClientEventListener.h"
#include "engine/Component.h"

class BtnSetting : public eng::Component, public IClientEventListener {
public:
    void Start() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::any>& param) override;
    void OnClickBtn();

private:
    bool registered_ = false;
};
