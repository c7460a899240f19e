/*
 * Turns an event value into the text that log messages show for it, by a switch over the
 * enumerators.
 */
#include "core/ClientEventType.h"

std::string ClientEventTypeName(ClientEventType type) {
    switch (type) {
        case ClientEventType::ReturnGame:
            return "ReturnGame";
        case ClientEventType::HidenSetingBtn:
            return "HidenSetingBtn";
        case ClientEventType::ShowSettingBtn:
            return "ShowSettingBtn";
        case ClientEventType::OpenSettingPanel:
            return "OpenSettingPanel";
        case ClientEventType::OpenPrivacyPolicyPanel:
            return "OpenPrivacyPolicyPanel";
        case ClientEventType::OpenEmailPanel:
            return "OpenEmailPanel";
        case ClientEventType::OpenUserAgreementPanel:
            return "OpenUserAgreementPanel";
    }
    // Reached by a value cast from a number outside the list: 9 gives "9".
    return std::to_string(static_cast<int32_t>(type));
}
