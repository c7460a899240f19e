#include "ui/PrivacyPolicyTool.h"

#include "engine/Log.h"
#include "engine/Resources.h"

std::string PrivacyPolicyTool::UserAgreementContent;
std::string PrivacyPolicyTool::PrivacyPolicyContent;
int PrivacyPolicyTool::UserAgreementHeight = 0;
int PrivacyPolicyTool::PrivacyPolicyHeight = 0;

namespace {

// Policy first, heights last: a missing text leaves everything after it as it was.
void Load(const char* policy, const char* agreement, int agreementHeight, int policyHeight) {
    try {
        PrivacyPolicyTool::PrivacyPolicyContent = eng::Resources::LoadText(policy);
        PrivacyPolicyTool::UserAgreementContent = eng::Resources::LoadText(agreement);
        PrivacyPolicyTool::UserAgreementHeight = agreementHeight;
        PrivacyPolicyTool::PrivacyPolicyHeight = policyHeight;
    } catch (const eng::ResourceError& e) {
        eng::Log::Error(std::string("publisher texts: ") + e.what());
    }
}

}  // namespace

void PrivacyPolicyTool::LoadUserAgreement() { LoadVarloContent(); }

void PrivacyPolicyTool::LoadVarloContent() { Load("隐私政策_Varlo", "用户协议_Varlo", 16300, 18100); }

void PrivacyPolicyTool::LoadTessaneContent() { Load("隐私政策_Tessane", "用户协议_Tessane", 16100, 3300); }
