#include "ui/PrivacyPolicyTool.h"

#include "core/TextCheck.h"
#include "engine/Log.h"
#include "engine/Resources.h"

std::string PrivacyPolicyTool::UserAgreementContent;
std::string PrivacyPolicyTool::PrivacyPolicyContent;
int PrivacyPolicyTool::UserAgreementHeight = 0;
int PrivacyPolicyTool::PrivacyPolicyHeight = 0;

namespace {

// The shipped texts are under 7 KB each.
constexpr size_t kTextLimit = 128 * 1024;

// A text the panel can show, or a ResourceError that names the file: an empty, binary or
// wrongly encoded file counts as missing rather than showing nothing or garbage.
std::string LoadPublisherText(const char* name) {
    std::string text = eng::Resources::LoadText(name, kTextLimit);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        throw eng::ResourceError(std::string(name) + " holds no text");
    if (const std::string why = WhyNotText(text); !why.empty())
        throw eng::ResourceError(std::string(name) + " is not text (" + why + ")");
    return text;
}

// Policy first, heights last: a missing text leaves everything after it as it was.
void Load(const char* policy, const char* agreement, int agreementHeight, int policyHeight) {
    try {
        PrivacyPolicyTool::PrivacyPolicyContent = LoadPublisherText(policy);
        PrivacyPolicyTool::UserAgreementContent = LoadPublisherText(agreement);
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
