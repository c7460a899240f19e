#pragma once
// Channel flags of this build: the Xiaomi channel, release.
struct Version {
    static constexpr bool IsTest() { return false; }
    static constexpr bool IsShowFPS() { return false; }
    static constexpr bool IsXiaoMi() { return true; }
    static constexpr bool IsOppo() { return false; }
    static constexpr bool IsVivo() { return false; }
};
