#pragma once
// The publisher's privacy policy, user agreement and contact panels.
#include <string>

#include "ui/ClientEventPanel.h"

// A panel that also puts one of the publisher's texts into its label, at the text's fixed height.
class PolicyTextPanel : public ClientEventPanel {
public:
    void show() override;

protected:
    PolicyTextPanel(ClientEventType event, std::string content, std::string closeButton)
        : ClientEventPanel(event, std::move(closeButton)), content_(std::move(content)) {}
    virtual const std::string& Text() const = 0;
    virtual int Height() const = 0;

private:
    std::string content_;
};

class UiCanvas_PrivacyPolicy : public PolicyTextPanel {
public:
    UiCanvas_PrivacyPolicy()
        : PolicyTextPanel(ClientEventType::OpenPrivacyPolicyPanel, "UserContent_PrivacyPolicy",
                          "CloseButton_PrivacyPolicy") {}

protected:
    const std::string& Text() const override;
    int Height() const override;
};

class UiCanvas_UserAgreement : public PolicyTextPanel {
public:
    UiCanvas_UserAgreement()
        : PolicyTextPanel(ClientEventType::OpenUserAgreementPanel, "UserContent_UserAgreement",
                          "CloseButton_UserAgreement") {}

protected:
    const std::string& Text() const override;
    int Height() const override;
};

class UiCanvas_EmailPanel : public ClientEventPanel {
public:
    UiCanvas_EmailPanel() : ClientEventPanel(ClientEventType::OpenEmailPanel, "Btn_Close_UserPanel") {}
};
