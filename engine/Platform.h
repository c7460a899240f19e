#pragma once
// Which platform the game believes it runs on. The desktop development environment only changes
// defaults meant for developers (e.g. starting gold).
namespace eng {

enum class PlatformKind { AndroidDevice, Desktop, DesktopDevelopment };

class Platform {
public:
    static PlatformKind Current();
    static void Set(PlatformKind kind);
    static bool IsAndroid() { return Current() == PlatformKind::AndroidDevice; }
    static bool IsDevelopmentEnvironment() { return Current() == PlatformKind::DesktopDevelopment; }
};

}  // namespace eng
