#pragma once
// The fixed events of the client UI channel, stored as 32-bit integers.
#include <cstdint>
#include <string>

enum class ClientEventType : int32_t {
    ReturnGame = 0,
    HidenSetingBtn = 1,
    ShowSettingBtn = 2,
    OpenSettingPanel = 3,
    OpenPrivacyPolicyPanel = 4,
    OpenEmailPanel = 5,
    OpenUserAgreementPanel = 6,
};

// The event's name ("OpenSettingPanel"); the number for a value outside the list.
std::string ClientEventTypeName(ClientEventType type);
