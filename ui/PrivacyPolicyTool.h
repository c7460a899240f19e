#pragma once
// The publisher's privacy policy and user agreement, with the layout heights that belong to them.
#include <string>

class PrivacyPolicyTool {
public:
    static std::string UserAgreementContent;
    static std::string PrivacyPolicyContent;
    static int UserAgreementHeight;
    static int PrivacyPolicyHeight;

    // The texts of this build's publisher.
    static void LoadUserAgreement();
    static void LoadVarloContent();
    static void LoadTessaneContent();
};
