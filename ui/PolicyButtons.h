#pragma once
// The buttons that ask for the policy, agreement and contact panels through client events.
#include "core/ClientEventType.h"
#include "engine/Component.h"

// Dispatches its event with no parameters when its own button is clicked.
class ClientEventButton : public eng::Component {
public:
    void Start() override;

protected:
    explicit ClientEventButton(ClientEventType event) : event_(event) {}
    void Dispatch();
    virtual void OnClick() = 0;

private:
    ClientEventType event_;
};

class PrivacyPolicyButton : public ClientEventButton {
public:
    PrivacyPolicyButton() : ClientEventButton(ClientEventType::OpenPrivacyPolicyPanel) {}
    void OnClickButton() { Dispatch(); }

protected:
    void OnClick() override { OnClickButton(); }
};

class UserAgreementButton : public ClientEventButton {
public:
    UserAgreementButton() : ClientEventButton(ClientEventType::OpenUserAgreementPanel) {}
    void OnclickButton() { Dispatch(); }

protected:
    void OnClick() override { OnclickButton(); }
};

// Only the two channels with a contact page show it.
class EmailButton : public ClientEventButton {
public:
    EmailButton() : ClientEventButton(ClientEventType::OpenEmailPanel) {}
    void Start() override;
    void OnclickButton() { Dispatch(); }

protected:
    void OnClick() override { OnclickButton(); }
};
