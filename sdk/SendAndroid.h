#pragma once
// Codes of the messages the game sends to the Android side.
#include <cstdint>

struct SendAndroid {
    static constexpr int32_t InitSDK = 0;  // the Android side initialises on its own; never sent
    static constexpr int32_t Login = 1;
    static constexpr int32_t ShowInterVideo = 3;
    static constexpr int32_t BannerAD = 4;
    static constexpr int32_t ShowRewardedVideo = 5;
    static constexpr int32_t Exit = 8;
    static constexpr int32_t ShowSplash = 11;
    static constexpr int32_t queryGameData = 12;
    static constexpr int32_t OpenMoment = 13;
    static constexpr int32_t HideBanner = 14;
    static constexpr int32_t getBigNativeFlag = 15;  // read as a flag query, never sent
    static constexpr int32_t hideBigNative = 16;
    static constexpr int32_t checkBigNative = 17;
    static constexpr int32_t OpenMoreGame = 18;
    static constexpr int32_t showBigNative = 19;
};
